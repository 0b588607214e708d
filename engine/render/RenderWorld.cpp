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

enum Kind { MeshKind, SpriteKind, TrailKind, ParticleKind, AllKinds };

template <class T>
bool AddIf(std::vector<T*>& list, Renderer& renderer, int kind, int& rendererKind, std::size_t& slot) {
    if (auto* typed = dynamic_cast<T*>(&renderer); typed != nullptr) {
        slot = list.size();
        list.push_back(typed);
        rendererKind = kind;
        return true;
    }
    return false;
}

// With one more in it, the list would be full or more than half in use.
template <class T>
bool Crowded(const std::vector<T*>& list, std::size_t live) {
    return list.size() == list.capacity() || (live + 1) * 2 > list.capacity();
}

// After the gaps are closed.
template <class T>
void MakeRoom(std::vector<T*>& list) {
    constexpr std::size_t Least = 16;
    if ((list.size() + 1) * 2 > list.capacity()) {
        list.reserve(std::max(Least, (list.size() + 1) * 4));
    }
}

// Moves the listed renderers up over the emptied places, telling each its new place.
template <class T, class SlotOf>
void Close(std::vector<T*>& list, SlotOf slotOf) {
    std::size_t kept = 0;
    for (T* entry : list) {
        if (entry != nullptr) {
            slotOf(*entry) = kept;
            list[kept++] = entry;
        }
    }
    list.resize(kept);
}

}  // namespace

RenderWorld::~RenderWorld() {
    for (Renderer* renderer : _renderers) {
        if (renderer != nullptr) {
            renderer->_world = nullptr;
        }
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
    // Nothing may read the lists for a long time (a headless run draws nothing): before a list would
    // grow, the places emptied meanwhile are taken back, so renderers that come and go take no memory.
    // A list more than half in use gets room for four times as many, so a later crowd of effects up
    // to twice as big as any before fits without growing.
    if (Crowded(_renderers, _live[AllKinds]) || Crowded(_meshRenderers, _live[MeshKind]) ||
        Crowded(_spriteRenderers, _live[SpriteKind]) || Crowded(_trailRenderers, _live[TrailKind]) ||
        Crowded(_particleSystems, _live[ParticleKind])) {
        CloseGaps();
        MakeRoom(_renderers);
        MakeRoom(_meshRenderers);
        MakeRoom(_spriteRenderers);
        MakeRoom(_trailRenderers);
        MakeRoom(_particleSystems);
    }
    renderer._slot = _renderers.size();
    _renderers.push_back(&renderer);
    renderer._kind = -1;
    AddIf(_meshRenderers, renderer, MeshKind, renderer._kind, renderer._kindSlot) ||
        AddIf(_spriteRenderers, renderer, SpriteKind, renderer._kind, renderer._kindSlot) ||
        AddIf(_trailRenderers, renderer, TrailKind, renderer._kind, renderer._kindSlot) ||
        AddIf(_particleSystems, renderer, ParticleKind, renderer._kind, renderer._kindSlot);
    ++_live[AllKinds];
    if (renderer._kind >= 0) {
        ++_live[static_cast<std::size_t>(renderer._kind)];
    }
    renderer._world = this;
}

void RenderWorld::Reserve(std::size_t renderers) {
    // As Add grows them: a list stays under half full, so `renderers` live ones never crowd it.
    const std::size_t room = (renderers + 1) * 2;
    _renderers.reserve(room);
    _meshRenderers.reserve(room);
    _spriteRenderers.reserve(room);
    _trailRenderers.reserve(room);
    _particleSystems.reserve(room);
}

void RenderWorld::Remove(Renderer& renderer) {
    if (renderer._world != this) {
        return;
    }
    _renderers[renderer._slot] = nullptr;
    --_live[AllKinds];
    if (renderer._kind >= 0) {
        --_live[static_cast<std::size_t>(renderer._kind)];
    }
    switch (renderer._kind) {
        case MeshKind:
            _meshRenderers[renderer._kindSlot] = nullptr;
            break;
        case SpriteKind:
            _spriteRenderers[renderer._kindSlot] = nullptr;
            break;
        case TrailKind:
            _trailRenderers[renderer._kindSlot] = nullptr;
            break;
        case ParticleKind:
            _particleSystems[renderer._kindSlot] = nullptr;
            break;
        default:
            break;
    }
    _gaps = true;
    renderer._world = nullptr;
    renderer._kind = -1;
}

void RenderWorld::CloseGaps() const {
    if (!_gaps) {
        return;
    }
    _gaps = false;
    Close(_renderers, [](Renderer& renderer) -> std::size_t& { return renderer._slot; });
    auto kindSlot = [](Renderer& renderer) -> std::size_t& { return renderer._kindSlot; };
    Close(_meshRenderers, kindSlot);
    Close(_spriteRenderers, kindSlot);
    Close(_trailRenderers, kindSlot);
    Close(_particleSystems, kindSlot);
}

const std::vector<Renderer*>& RenderWorld::Renderers() const {
    CloseGaps();
    return _renderers;
}

const std::vector<MeshRenderer*>& RenderWorld::MeshRenderers() const {
    CloseGaps();
    return _meshRenderers;
}

const std::vector<SpriteRenderer*>& RenderWorld::SpriteRenderers() const {
    CloseGaps();
    return _spriteRenderers;
}

const std::vector<TrailRenderer*>& RenderWorld::TrailRenderers() const {
    CloseGaps();
    return _trailRenderers;
}

const std::vector<ParticleSystem*>& RenderWorld::ParticleSystems() const {
    CloseGaps();
    return _particleSystems;
}

}  // namespace engine
