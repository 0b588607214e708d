#pragma once
// What answers a hit and a death on the field: a short white flash on the hit model, a small
// number floating up from it, and, after a while, a dead soldier sinking into the ground (wrecks
// stay). Everything comes from fixed pools made once, so a busy battle allocates nothing per frame.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Camera;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class BattleUnit;
class GameUnit;

class BattleEffects : public engine::Component {
public:
    static constexpr float FlashSeconds = 0.12f;
    static constexpr float NumberSeconds = 0.8f;
    // World units a number rises over its life.
    static constexpr float NumberRise = 1.6f;
    // Numbers start this far above the hit point, clear of the model and its bar.
    static constexpr float NumberLift = 1.8f;
    static constexpr float SinkDelay = 2.0f;
    static constexpr float SinkSeconds = 1.5f;
    static constexpr float SinkDepth = 2.5f;
    static constexpr int FlashCapacity = 32;
    static constexpr int SinkCapacity = 64;

    // `labels` are the pooled numbers, children of `area`, a rect over the whole screen.
    void Setup(engine::Camera* camera, engine::RectTransform* area,
               const std::vector<engine::Label*>& labels);

    void Hit(BattleUnit& unit, float damage);
    void Died(BattleUnit& unit);

    // The numbers on screen now.
    int ShownNumbers() const;
    const std::vector<engine::Ref<engine::Label>>& Numbers() const { return _labels; }

protected:
    void OnUpdate() override;

private:
    struct FloatingNumber {
        glm::vec3 world{0.0f};
        float age = -1.0f;  // below zero: free
    };
    struct Flash {
        engine::Ref<GameUnit> model;
        float left = 0.0f;
    };
    struct Sinking {
        engine::Ref<GameUnit> model;
        float age = 0.0f;
        float startY = 0.0f;
    };

    // Where the numbers go: the rect they are placed in and the camera's view, taken once for all the
    // numbers of a frame; none without a rect or a camera.
    struct NumberView {
        engine::UIRect area;
        engine::ScreenProjection camera;
    };
    std::optional<NumberView> View() const;
    void PlaceNumber(int index, const NumberView& view);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::RectTransform> _area;
    std::vector<engine::Ref<engine::Label>> _labels;
    std::vector<FloatingNumber> _numbers;
    int _nextNumber = 0;
    std::vector<Flash> _flashes;
    std::vector<Sinking> _sinking;
};

}  // namespace game
