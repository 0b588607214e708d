#pragma once
// The renderers that are visible now, by kind and in the order they became visible, so the drawing
// backend walks them without searching the scene. Renderers join when enabled on an active object and
// leave when disabled, deactivated or destroyed; joining and leaving take constant time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TrailRenderer;

class RenderWorld {
public:
    RenderWorld() = default;
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The engine's world, installed as a service on first use.
    static RenderWorld& Of(Engine& engine);

    const std::vector<Renderer*>& Renderers() const;
    const std::vector<MeshRenderer*>& MeshRenderers() const;
    // Join order; the backend sorts by SortingOrder.
    const std::vector<SpriteRenderer*>& SpriteRenderers() const;
    const std::vector<TrailRenderer*>& TrailRenderers() const;
    const std::vector<ParticleSystem*>& ParticleSystems() const;

    // A fresh seed for each particle system that starts playing: effects vary from copy to copy and
    // stay the same from run to run, without drawing on the game's own random sequence.
    std::uint32_t NextParticleSeed() { return 0x9E3779B9u * ++_particleSeeds; }

    // Room for `renderers` visible at once, of any kinds, so that joining takes nothing from the heap
    // until more than that are visible (a battle's pooled shots and effects, counted in the lobby).
    void Reserve(std::size_t renderers);

private:
    friend class Renderer;

    void Add(Renderer& renderer);
    // Constant time: the renderer's places are emptied, and the lists close their gaps (keeping the
    // join order) when they are next read.
    void Remove(Renderer& renderer);
    void CloseGaps() const;

    mutable std::vector<Renderer*> _renderers;
    mutable std::vector<MeshRenderer*> _meshRenderers;
    mutable std::vector<SpriteRenderer*> _spriteRenderers;
    mutable std::vector<TrailRenderer*> _trailRenderers;
    mutable std::vector<ParticleSystem*> _particleSystems;
    mutable bool _gaps = false;
    // How many are listed without the gaps: every renderer, then each kind.
    std::size_t _live[5] = {};
    std::uint32_t _particleSeeds = 0;
};

}  // namespace engine
