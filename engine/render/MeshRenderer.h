#pragma once
// Draws a mesh with a material at its object's world transform, tinted by a colour of its own.

#include <memory>
#include <utility>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;

    // None draws nothing.
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    // None draws with a plain white, lit material.
    const std::shared_ptr<const Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<const Material> material) { _material = std::move(material); }

    // Multiplied with the material's and the mesh's colours; a model part's own colour goes here.
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }

    // Mesh colour x material colour x tint: the flat colour the part is drawn in.
    glm::vec4 FinalColor() const;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<const Material> _material;
    glm::vec4 _color{1.0f};
};

}  // namespace engine
