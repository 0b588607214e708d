#pragma once
// Draws a ribbon behind a moving object: keeps where the object has been during the last Time()
// seconds of game time, oldest first, and the renderer joins them up to the object's position.

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailPoint.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer() = default;

    // How long a point stays, in seconds of game time.
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    // Ribbon width in world units, at the head; it narrows to EndWidth at the tail.
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    // Colour at the head, fading to EndColor at the tail.
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    glm::vec4 EndColor() const { return _endColor; }
    void SetEndColor(glm::vec4 color) { _endColor = color; }
    // A new point is kept once the object has moved this far from the last one.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }

    // Oldest first.
    const std::vector<TrailPoint>& Points() const { return _points; }
    void Clear() { _points.clear(); }

protected:
    // A trail switched on again starts afresh where its object is, instead of drawing a streak from
    // where it was switched off.
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Record(double now);

    float _time = 0.5f;
    float _width = 0.2f;
    float _endWidth = 0.0f;
    glm::vec4 _color{1.0f};
    glm::vec4 _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _minVertexDistance = 0.1f;
    std::vector<TrailPoint> _points;
};

}  // namespace engine
