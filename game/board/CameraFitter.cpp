/*
 * Recomputes the camera's vertical field of view from its current aspect on every late update, and
 * once in setup.
 */
#include "game/board/CameraFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace game {

void CameraFitter::Setup(engine::Camera* camera, float fieldOfView) {
    _camera = camera;
    _fieldOfView = fieldOfView;
    OnLateUpdate();
}

float CameraFitter::FieldOfViewFor(float referenceFieldOfView, float aspect) {
    // The division below needs a positive aspect.
    if (aspect <= 0.0f) {
        return referenceFieldOfView;
    }
    // The same half-width in view as the reference shape shows.
    const float halfWidth = std::tan(glm::radians(referenceFieldOfView) * 0.5f) * ReferenceAspect;
    const float fitted = glm::degrees(2.0f * std::atan(halfWidth / aspect));
    // With a 60 degree reference, aspect 0.45 gives about 71.6, while aspect 1 gives about 36 and
    // is held at 46. A reference under 46 becomes its own floor.
    return std::clamp(fitted, std::min(MinFieldOfView, referenceFieldOfView), 120.0f);
}

void CameraFitter::OnLateUpdate() {
    if (engine::Camera* camera = _camera.Get()) {
        camera->SetFieldOfView(FieldOfViewFor(_fieldOfView, camera->Aspect()));
    }
}

}  // namespace game
