#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    _points.clear();
    Record(GetEngine().GetTime().PreciseGameTime());
}

void TrailRenderer::OnLateUpdate() {
    Record(GetEngine().GetTime().PreciseGameTime());
}

void TrailRenderer::Record(double now) {
    // A point lives exactly Time() seconds: gone on the frame its age reaches it.
    const double lifetime = std::max(0.0, static_cast<double>(_time));
    const auto expired = std::find_if(_points.begin(), _points.end(), [&](const TrailPoint& point) {
        return now - point.time < lifetime - engine::Time::DeadlineTolerance;
    });
    _points.erase(_points.begin(), expired);
    if (lifetime <= 0.0) {
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    if (_points.capacity() == 0) {
        // A point a frame at 60 frames a second for the trail's life, in one block: every shot
        // has a trail of its own.
        _points.reserve(static_cast<size_t>(std::min(std::ceil(lifetime * 60.0), 600.0)) + 2);
    }
    if (_points.empty() || Distance(_points.back().position, position) >= _minVertexDistance) {
        _points.push_back({position, now});
    }
}

}  // namespace engine
