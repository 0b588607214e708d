#pragma once
// The base of everything a canvas draws (images, labels): a colour and whether it catches taps.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    // RGBA, 0..1.
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    // The colour to draw: the alpha multiplied by the canvas groups above.
    glm::vec4 DrawColor() const;

    // A raycast target catches taps in its rect, so whatever lies below it gets none.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform& GetRectTransform() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void OnCreate() override;

private:
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget;
};

}  // namespace engine
