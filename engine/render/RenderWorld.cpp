#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

template <class T>
void AddIf(std::vector<T*>& list, Renderer& renderer, const void*& entry) {
    if (auto* typed = dynamic_cast<T*>(&renderer); typed != nullptr) {
        list.push_back(typed);
        entry = typed;
    }
}

// By address only: a renderer leaving from its destructor is no longer of its kind.
template <class T>
void RemoveEntry(std::vector<T*>& list, const void* entry) {
    std::erase_if(list, [entry](T* typed) { return static_cast<const void*>(typed) == entry; });
}

}  // namespace

RenderWorld::~RenderWorld() {
    for (Renderer* renderer : _renderers) {
        renderer->_world = nullptr;
    }
}

RenderWorld& RenderWorld::Of(Engine& engine) {
    if (RenderWorld* world = engine.GetService<RenderWorld>(); world != nullptr) {
        return *world;
    }
    return engine.AddService(std::make_unique<RenderWorld>());
}

void RenderWorld::Add(Renderer& renderer) {
    if (renderer._world == this) {
        return;
    }
    if (renderer._world != nullptr) {
        renderer._world->Remove(renderer);
    }
    _renderers.push_back(&renderer);
    renderer._kindEntry = nullptr;
    AddIf(_meshRenderers, renderer, renderer._kindEntry);
    AddIf(_spriteRenderers, renderer, renderer._kindEntry);
    AddIf(_trailRenderers, renderer, renderer._kindEntry);
    AddIf(_particleSystems, renderer, renderer._kindEntry);
    renderer._world = this;
}

void RenderWorld::Remove(Renderer& renderer) {
    if (renderer._world != this) {
        return;
    }
    std::erase(_renderers, &renderer);
    if (const void* entry = renderer._kindEntry; entry != nullptr) {
        RemoveEntry(_meshRenderers, entry);
        RemoveEntry(_spriteRenderers, entry);
        RemoveEntry(_trailRenderers, entry);
        RemoveEntry(_particleSystems, entry);
    }
    renderer._world = nullptr;
    renderer._kindEntry = nullptr;
}

}  // namespace engine
