/*
 * Works out a sprite's local rectangle from its draw mode, size and pivot.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

glm::vec2 SpriteRenderer::Size() const {
    if (_drawMode == DrawMode::Sized) {
        return _size;
    }
    return _sprite ? _sprite->WorldSize() : glm::vec2(0.0f);
}

glm::vec4 SpriteRenderer::LocalRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 pivot = _sprite ? _sprite->pivot : glm::vec2(0.5f);
    // Size (2, 4) with pivot (0.5, 0) gives (-1, 0, 1, 4).
    const glm::vec2 min = -pivot * size;
    return {min.x, min.y, min.x + size.x, min.y + size.y};
}

}  // namespace engine
