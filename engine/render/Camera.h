#pragma once
// A perspective camera on an object: its view of the world, and the maps between screen pixels and
// world points that picking and dragging use.
//
// Screen points are pixels with the origin at the bottom-left; their z is the depth along the
// camera's forward axis in world units. WorldToScreenPoint and ScreenToWorldPoint are exact inverses.
// The camera looks along its object's +z with +y up and ignores the object's scale.

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Scene;

// The camera's map from world points to screen points frozen as it stands: taken once, it projects
// any number of points exactly as WorldToScreenPoint would, without asking the camera's object for
// its pose and the screen for its size every time.
struct ScreenProjection {
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 eye{0.0f};
    float tanHalfFieldOfView = 1.0f;
    float aspect = 1.0f;
    glm::vec2 lensShift{0.0f};
    // The screen in pixels (each axis at least one).
    glm::vec2 size{1.0f};

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
};

class Camera final : public Component {
public:
    Camera() = default;

    // The first active, enabled camera marked main in the live engine's scene (or the given scene),
    // in creation order; none when there is no such camera. A scene search: keep the result.
    static Camera* Main();
    static Camera* Main(const Scene& scene);
    bool IsMain() const { return _isMain; }
    void SetMain(bool isMain) { _isMain = isMain; }

    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) {
        _fieldOfView = degrees;
        _tanHalfFieldOfView = TanHalf(degrees);
    }
    // Moves the picture across the screen without turning the camera, in the -1..1 units of the screen
    // (0.5 up: the centre of view a quarter screen above the middle); (0, 0) by default.
    glm::vec2 LensShift() const { return _lensShift; }
    void SetLensShift(glm::vec2 shift) { _lensShift = shift; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }

    // The engine's screen size unless set here (tests, off-screen views). A zero axis counts as one
    // pixel so the maps stay finite while a window is minimised.
    glm::ivec2 PixelSize() const;
    int PixelWidth() const { return PixelSize().x; }
    int PixelHeight() const { return PixelSize().y; }
    void SetPixelSize(glm::ivec2 size) { _pixelSize = size; }
    // Follow the engine's screen size again.
    void ClearPixelSize() { _pixelSize.reset(); }
    float Aspect() const;

    // World to camera space, left-handed: +x right, +y up, +z forward along the view, world units.
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space. After the divide by w, x and y run -1..1 left to right and bottom to
    // top, and z runs -1 at the near plane to +1 at the far plane, growing into the screen: the depth
    // range OpenGL expects, with no handedness flip needed when used with ViewMatrix.
    glm::mat4 ProjectionMatrix() const;

    // Pixels (origin bottom-left) and depth along the camera's forward. A point behind the camera has a
    // negative depth and mirrored x and y; one on the camera's own plane maps as if a hair in front.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The map WorldToScreenPoint uses, for many points of the same frame; stale once the camera moves,
    // turns or changes its view, or the screen changes size.
    ScreenProjection Projection() const;
    // The world point under pixel (x, y) at depth z along the camera's forward.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ScreenPointToRay(glm::vec3 screen) const { return ScreenPointToRay(glm::vec2(screen)); }

protected:
    // An enabled camera is listed for Main, which then need not search the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    static float TanHalf(float degrees);

    float _fieldOfView = 60.0f;
    // Kept with the field of view: every screen point of a frame needs it.
    float _tanHalfFieldOfView = TanHalf(60.0f);
    // The inverse of the last world turn seen, worked out again only when the camera turned.
    mutable glm::quat _seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat _inverseRotation = glm::inverse(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::vec2 _lensShift{0.0f};
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _isMain = false;
    std::optional<glm::ivec2> _pixelSize;
};

}  // namespace engine
