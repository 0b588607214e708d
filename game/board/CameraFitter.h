#pragma once
// Keeps the board in view in any window shape: the camera's field of view widens on screens narrower
// than the portrait the scene is framed for, and narrows (down to a floor) on wider ones.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class CameraFitter : public engine::Component {
public:
    // The shape the scene's framings are set for: the canvas's portrait reference.
    static constexpr float ReferenceAspect = 1080.0f / 1920.0f;
    // On wide screens the field of view stops narrowing here, so both armies still fit the height.
    static constexpr float MinFieldOfView = 46.0f;

    // `fieldOfView` is the vertical field of view the scene sets for its reference shape.
    void Setup(engine::Camera* camera, float fieldOfView);
    // The vertical field of view that shows the reference's width (or at least the floor) at `aspect`.
    static float FieldOfViewFor(float referenceFieldOfView, float aspect);

protected:
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
    float _fieldOfView = 60.0f;
};

}  // namespace game
