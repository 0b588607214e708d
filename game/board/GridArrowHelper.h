#pragma once
// The arrow from a unit to the removal cell, shown while the board is full and nothing can merge.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace game {

class InputProvider;

class GridArrowHelper : public engine::Component {
public:
    // The arrow object, its stretched body, the removal cell and the up direction for the turn.
    void SetSceneReferences(engine::GameObject* arrow, engine::GameObject* body,
                            engine::Transform* deletingSell, InputProvider* inputProvider, glm::vec3 up);
    void Setup(glm::vec3 from);

    glm::vec2 BodySize() const { return _size; }
    void SetBodySize(glm::vec2 size) { _size = size; }
    float Distance() const { return _distance; }
    bool IsBodyShown() const;

protected:
    void OnDisable() override;

private:
    engine::Routine ArrowRoutine();

    engine::Ref<engine::GameObject> _arrow;
    engine::Ref<engine::GameObject> _body;
    engine::Ref<engine::Transform> _deletingSellTransform;
    glm::vec3 V3{0.0f, 1.0f, 0.0f};
    engine::Ref<InputProvider> _inputProvider;
    float _distance = 0.0f;
    glm::vec2 _size{3.0f, 1.0f};
};

}  // namespace game
