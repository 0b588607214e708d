/*
 * Multiplies the colours that tint a part, a missing mesh or material changing nothing.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

glm::vec4 MeshRenderer::FinalColor() const {
    glm::vec4 color = _color;
    if (_material) {
        color *= _material->color;
    }
    if (_mesh) {
        color *= _mesh->color;
    }
    return color;
}

}  // namespace engine
