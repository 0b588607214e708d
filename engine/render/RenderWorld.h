#pragma once
// The renderers that are visible now, by kind and in the order they became visible, so the drawing
// backend walks them without searching the scene. Renderers join when enabled on an active object and
// leave when disabled, deactivated or destroyed.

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

    const std::vector<Renderer*>& Renderers() const { return _renderers; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshRenderers; }
    // Join order; the backend sorts by SortingOrder.
    const std::vector<SpriteRenderer*>& SpriteRenderers() const { return _spriteRenderers; }
    const std::vector<TrailRenderer*>& TrailRenderers() const { return _trailRenderers; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particleSystems; }

    // A fresh seed for each particle system that starts playing: effects vary from copy to copy and
    // stay the same from run to run, without drawing on the game's own random sequence.
    std::uint32_t NextParticleSeed() { return 0x9E3779B9u * ++_particleSeeds; }

private:
    friend class Renderer;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    std::vector<Renderer*> _renderers;
    std::vector<MeshRenderer*> _meshRenderers;
    std::vector<SpriteRenderer*> _spriteRenderers;
    std::vector<TrailRenderer*> _trailRenderers;
    std::vector<ParticleSystem*> _particleSystems;
    std::uint32_t _particleSeeds = 0;
};

}  // namespace engine
