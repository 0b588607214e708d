/*
 * Maps between world points and screen pixels for a perspective camera, and finds the scene's main
 * one. Enabling and disabling keep a per-engine camera list current, which Main walks. Projection
 * snapshots pose, lens and screen size, and WorldToScreenPoint goes through that snapshot;
 * ScreenToWorldPoint undoes the same steps in reverse, and ScreenPointToRay builds on it. The
 * matrices apply the same lens shift, so a change to one path must be made in the others.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Keeps the divide by depth finite for points on the camera's own plane.
constexpr float kMinDepth = 1e-6f;

// Keeps the sign, so a point just behind the plane still mirrors; a depth of exactly 0 becomes
// 1e-6.
float SafeDepth(float depth) {
    return std::abs(depth) >= kMinDepth ? depth : std::copysign(kMinDepth, depth);
}

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? Main(engine->GetScene()) : nullptr;
}

Camera* Camera::Main(const Scene& scene) {
    if (const auto* cameras = EnabledList<Camera>::Find(scene.GetEngine()); cameras != nullptr) {
        for (Camera* camera : cameras->Items()) {
            if (camera->IsMain() && camera->IsActiveAndEnabled()) {
                return camera;
            }
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    EnabledList<Camera>::Of(GetEngine()).Add(this);
}

void Camera::OnDisable() {
    EnabledList<Camera>::Of(GetEngine()).Remove(this);
}

// Clamping each axis to one keeps later divisions finite: 1280 x 0 is reported as 1280 x 1.
glm::ivec2 Camera::PixelSize() const {
    const glm::ivec2 size = _pixelSize ? *_pixelSize : GetEngine().ScreenSize();
    return glm::max(size, glm::ivec2(1));
}

float Camera::Aspect() const {
    const glm::ivec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

float Camera::TanHalf(float degrees) {
    return std::tan(degrees * 0.5f * kDeg2Rad);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The translation applies first, bringing the eye to the origin, and the inverse turn follows;
    // swapping them would rotate about the world's origin.
    return glm::mat4_cast(glm::inverse(transform.Rotation())) *
           glm::translate(glm::mat4(1.0f), -transform.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    glm::mat4 projection =
        glm::perspectiveLH_NO(_fieldOfView * kDeg2Rad, Aspect(), _nearClipPlane, _farClipPlane);
    // Clip w is the depth: adding shift x w to clip x and y moves every point by the shift after the divide.
    projection[2][0] += _lensShift.x;
    projection[2][1] += _lensShift.y;
    return projection;
}

glm::vec3 ScreenProjection::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 local = inverseRotation * (world - eye);
    const float depth = SafeDepth(local.z);
    const glm::vec2 ndc =
        glm::vec2(local.x / (depth * tanHalfFieldOfView * aspect), local.y / (depth * tanHalfFieldOfView)) +
        lensShift;
    // The returned z is the true depth, not the one nudged away from zero for the divide.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, local.z};
}

ScreenProjection Camera::Projection() const {
    const Transform& transform = GetTransform();
    // Bitwise comparison reuses the inverse only for an identical rotation; both cached members
    // must change together.
    if (const glm::quat rotation = transform.Rotation(); !BitwiseEqual(rotation, _seenRotation)) {
        _seenRotation = rotation;
        _inverseRotation = glm::inverse(rotation);
    }
    const glm::ivec2 pixels = PixelSize();
    return {.inverseRotation = _inverseRotation,
            .eye = transform.Position(),
            .tanHalfFieldOfView = _tanHalfFieldOfView,
            .aspect = static_cast<float>(pixels.x) / static_cast<float>(pixels.y),
            .lensShift = _lensShift,
            .size = glm::vec2(pixels)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return Projection().WorldToScreenPoint(world);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 size(PixelSize());
    // On a screen 200 wide, x = 150 gives 150 / 200 * 2 - 1 = 0.5, before the shift is taken off.
    const glm::vec2 ndc =
        glm::vec2(screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f) - _lensShift;
    const float tanHalf = _tanHalfFieldOfView;
    const float depth = screen.z;
    const glm::vec3 local(ndc.x * depth * tanHalf * Aspect(), ndc.y * depth * tanHalf, depth);
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec3 eye = GetTransform().Position();
    // The point at depth 1 minus the eye gives a direction that does not depend on the near plane
    // and cannot be zero.
    return Ray(ScreenToWorldPoint(glm::vec3(screen, _nearClipPlane)),
               ScreenToWorldPoint(glm::vec3(screen, 1.0f)) - eye);
}

}  // namespace engine
