#pragma once
// Keeps the board in view in any window shape, clear of the HUD: the camera's field of view widens on
// screens narrower than the portrait the scene is framed for and narrows (down to a floor) on wider
// ones; then, where the HUD's margins leave less room, the picture shrinks and shifts (the camera never
// turns) until both grids, with the units and bars standing on them, lie inside the room left.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

class GridController;

class CameraFitter : public engine::Component {
public:
    // The shape the scene's framings are set for: the canvas's portrait reference.
    static constexpr float ReferenceAspect = 1080.0f / 1920.0f;
    // On wide screens the field of view stops narrowing here, so both armies still fit the height.
    static constexpr float MinFieldOfView = 46.0f;

    // The screen's edges the HUD keeps for itself, in units of its upright canvas.
    struct Margins {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };
    // How the picture is drawn: a field of view and the lens shift (in the screen's -1..1 units).
    struct View {
        float fieldOfView = 60.0f;
        glm::vec2 lensShift{0.0f};
    };

    // `fieldOfView` is the vertical field of view the scene sets for its reference shape.
    void Setup(engine::Camera* camera, float fieldOfView);
    // The grids to keep clear of the margins (tall ones and, on a screen at least as wide as tall,
    // wide ones); `standHeight` is how far above its cell a unit's badge and bar reach.
    void SetBoard(std::vector<GridController*> grids, Margins tall, Margins wide, float standHeight);
    // The vertical field of view that shows the reference's width (or at least the floor) at `aspect`.
    static float FieldOfViewFor(float referenceFieldOfView, float aspect);
    // Shrinks and shifts a picture as little as it must: `board` is what must show (min x, min y,
    // max x, max y in the -1..1 screen units, as drawn at `fieldOfView` without a shift), `room` where
    // it may. Never zooms in; a board that fits already stays as it is.
    static View Fit(float fieldOfView, glm::vec4 board, glm::vec4 room);

protected:
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
    float _fieldOfView = 60.0f;
    std::vector<engine::Ref<GridController>> _grids;
    Margins _tall;
    Margins _wide;
    float _standHeight = 0.0f;
};

}  // namespace game
