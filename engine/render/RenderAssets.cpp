/*
 * Keeps the engine's drawing assets behind shared pointers to const, in two separate stores.
 * Registered materials, sprites and meshes are appended to lists and found again by a
 * front-to-back name search. Box, cylinder, sphere and quad meshes go through one cache keyed by
 * shape and dimensions, so a repeated request returns the mesh built the first time.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {

template <class T>
std::shared_ptr<const T> FindByName(const std::vector<std::shared_ptr<const T>>& assets,
                                    std::string_view name) {
    const auto found =
        std::find_if(assets.begin(), assets.end(),
                     [name](const std::shared_ptr<const T>& asset) { return asset->name == name; });
    return found != assets.end() ? *found : nullptr;
}

// %g keeps six significant digits, so sizes 1 and 1.0000001 are separate cache entries whose
// meshes carry the same name. The longest result is well under 96 characters.
std::string ShapeName(const char* shape, float a, float b, float c) {
    char text[96];
    std::snprintf(text, sizeof text, "%s(%g, %g, %g)", shape, static_cast<double>(a), static_cast<double>(b),
                  static_cast<double>(c));
    return text;
}

}  // namespace

RenderAssets& RenderAssets::Of(Engine& engine) {
    if (RenderAssets* assets = engine.GetService<RenderAssets>(); assets != nullptr) {
        return *assets;
    }
    return engine.AddService(std::make_unique<RenderAssets>());
}

std::shared_ptr<const Material> RenderAssets::RegisterMaterial(Material material) {
    return _materials.emplace_back(std::make_shared<const Material>(std::move(material)));
}

std::shared_ptr<const Sprite> RenderAssets::RegisterSprite(Sprite sprite) {
    return _sprites.emplace_back(std::make_shared<const Sprite>(std::move(sprite)));
}

std::shared_ptr<const Mesh> RenderAssets::RegisterMesh(Mesh mesh) {
    return _meshes.emplace_back(std::make_shared<const Mesh>(std::move(mesh)));
}

std::shared_ptr<const Material> RenderAssets::FindMaterial(std::string_view name) const {
    return FindByName(_materials, name);
}

std::shared_ptr<const Sprite> RenderAssets::FindSprite(std::string_view name) const {
    return FindByName(_sprites, name);
}

// Searches registered meshes only: a cached shape mesh is not found here, even by its own name
// such as "Box(1, 2, 3)".
std::shared_ptr<const Mesh> RenderAssets::FindMesh(std::string_view name) const {
    return FindByName(_meshes, name);
}

template <class Build>
std::shared_ptr<const Mesh> RenderAssets::Shared(ShapeKey key, Build build) {
    // A new key gets a null pointer, which marks the mesh as not built yet. If build throws, the
    // slot stays null and the next request tries again.
    auto& slot = _shapeMeshes[key];
    if (!slot) {
        slot = std::make_shared<const Mesh>(build());
    }
    return slot;
}

std::shared_ptr<const Mesh> RenderAssets::BoxMesh(glm::vec3 size) {
    return Shared({static_cast<int>(Mesh::Shape::Box), size.x, size.y, size.z}, [size] {
        Mesh mesh = Mesh::Box(size);
        mesh.name = ShapeName("Box", size.x, size.y, size.z);
        return mesh;
    });
}

std::shared_ptr<const Mesh> RenderAssets::CylinderMesh(float radius, float height) {
    // Unused dimensions are filled with 0, and the leading shape number keeps equal dimensions
    // apart: a cylinder of radius 1 and height 2 and a 1 by 2 quad both end in 1, 2, 0.
    return Shared({static_cast<int>(Mesh::Shape::Cylinder), radius, height, 0.0f}, [radius, height] {
        Mesh mesh = Mesh::Cylinder(radius, height);
        mesh.name = ShapeName("Cylinder", radius, height, 0.0f);
        return mesh;
    });
}

std::shared_ptr<const Mesh> RenderAssets::SphereMesh(float radius) {
    return Shared({static_cast<int>(Mesh::Shape::Sphere), radius, 0.0f, 0.0f}, [radius] {
        Mesh mesh = Mesh::Sphere(radius);
        mesh.name = ShapeName("Sphere", radius, 0.0f, 0.0f);
        return mesh;
    });
}

std::shared_ptr<const Mesh> RenderAssets::QuadMesh(glm::vec2 size) {
    return Shared({static_cast<int>(Mesh::Shape::Quad), size.x, size.y, 0.0f}, [size] {
        Mesh mesh = Mesh::Quad(size);
        mesh.name = ShapeName("Quad", size.x, size.y, 0.0f);
        return mesh;
    });
}

// Drops only the registry's own references. A shape requested afterwards is built anew, so it is a
// different object from a mesh someone still holds.
void RenderAssets::Clear() {
    _materials.clear();
    _sprites.clear();
    _meshes.clear();
    _shapeMeshes.clear();
}

}  // namespace engine
