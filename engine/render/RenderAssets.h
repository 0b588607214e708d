#pragma once
// The engine's registry of drawing assets: materials, sprites and meshes by name, and the solid meshes
// shared by their shape parameters so that identical model parts use one mesh.
//
// Assets are read-only once registered and shared: a renderer keeps its asset alive even after Clear.

#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

class Engine;

class RenderAssets {
public:
    // The engine's registry, installed as a service on first use.
    static RenderAssets& Of(Engine& engine);

    // Names may repeat: lookups return the one registered first.
    std::shared_ptr<const Material> RegisterMaterial(Material material);
    std::shared_ptr<const Sprite> RegisterSprite(Sprite sprite);
    std::shared_ptr<const Mesh> RegisterMesh(Mesh mesh);

    // Exact, case-sensitive names; none when nothing matches.
    std::shared_ptr<const Material> FindMaterial(std::string_view name) const;
    std::shared_ptr<const Sprite> FindSprite(std::string_view name) const;
    std::shared_ptr<const Mesh> FindMesh(std::string_view name) const;

    // One mesh per distinct set of parameters, built on first request.
    std::shared_ptr<const Mesh> BoxMesh(glm::vec3 size);
    std::shared_ptr<const Mesh> CylinderMesh(float radius, float height);
    std::shared_ptr<const Mesh> SphereMesh(float radius);
    std::shared_ptr<const Mesh> QuadMesh(glm::vec2 size);

    // In registration order.
    const std::vector<std::shared_ptr<const Material>>& Materials() const { return _materials; }
    const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return _sprites; }
    const std::vector<std::shared_ptr<const Mesh>>& Meshes() const { return _meshes; }
    int ShapeMeshCount() const { return static_cast<int>(_shapeMeshes.size()); }

    void Clear();

private:
    using ShapeKey = std::tuple<int, float, float, float>;
    template <class Build>
    std::shared_ptr<const Mesh> Shared(ShapeKey key, Build build);

    std::vector<std::shared_ptr<const Material>> _materials;
    std::vector<std::shared_ptr<const Sprite>> _sprites;
    std::vector<std::shared_ptr<const Mesh>> _meshes;
    std::map<ShapeKey, std::shared_ptr<const Mesh>> _shapeMeshes;
};

}  // namespace engine
