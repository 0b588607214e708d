#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

glm::mat4 Renderer::LocalToWorld() const {
    return GetTransform().LocalToWorld();
}

Renderer::~Renderer() {
    // Torn down without its disable step (engine shutdown): it must not stay listed.
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void Renderer::OnEnable() {
    RenderWorld::Of(GetEngine()).Add(*this);
}

void Renderer::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

}  // namespace engine
