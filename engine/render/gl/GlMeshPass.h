#pragma once
// Draws meshes lit by one directional light with a soft ambient, one instanced call per mesh and
// material; outlined materials add a silhouette drawn from the back faces pushed out along the normals.
// Boxes, cylinders and spheres of every size share one unit solid of their shape, stretched by the
// instance's matrix, so a model of many part sizes costs a call per shape and not per size. Flat
// meshes are lit at their vertices, rounded ones at every pixel. A sphere or cylinder a few pixels
// across is drawn with half its segments, as the facets it then shows stay under a pixel.
// Instances wholly outside the view are left out before any of it, as a software rasteriser still
// transforms, clips and culls every triangle it is given.

#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

struct GlMeshInstance {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // none: plain lit white
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
};

struct GlLight {
    glm::vec3 direction = Lighting::SunDirection;  // the way the light travels
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    glm::vec3 ambient{0.42f, 0.45f, 0.52f};
};

class GlMeshPass {
public:
    // Programs come from the cache's binaries when it has them.
    explicit GlMeshPass(GlProgramCache* programs = nullptr);
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Ok() const { return _lit.Ok() && _flat.Ok() && _outline.Ok(); }

    // Draws the instances (opaque first, then transparent ones back to front); returns the draw calls.
    // A viewport `height` in pixels lets small rounded solids drop half their segments; 0 keeps them all.
    int Draw(const std::vector<GlMeshInstance>& instances, const glm::mat4& view, const glm::mat4& projection,
             const GlLight& light, int* triangles = nullptr, float height = 0.0f);
    // Forgets the GPU copy of meshes that are no longer alive (the caller knows which ones).
    void ForgetMesh(const Mesh* mesh);
    int CachedMeshCount() const { return static_cast<int>(_meshes.size()); }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint instances = 0;
        GLsizei indexCount = 0;
        int vertexCount = 0;
        std::size_t instanceCapacity = 0;
        // A sphere around the mesh in its own space, to leave out instances the camera cannot see.
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        // Some triangle's corners face different ways: lit at every pixel, not at its vertices.
        bool rounded = false;
    };
    // A unit solid with the geometry it was made from, to check that the next mesh claiming its
    // shape really is the same solid stretched.
    struct UnitSolid {
        GpuMesh gpu;
        // The solid with half its segments, for when it shows small; none for a box.
        GpuMesh coarse;
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec4> colors;
        std::vector<std::uint32_t> indices;
    };
    // How a mesh is drawn: its own buffers, or a unit solid stretched by `scale`.
    struct Placement {
        GpuMesh own;
        GpuMesh* gpu = nullptr;
        GpuMesh* coarse = nullptr;
        glm::vec3 scale{1.0f};
        int vertexCount = 0;
        std::size_t indexCount = 0;
    };
    struct InstanceData {
        glm::mat4 model;
        glm::vec4 color;
    };
    // An instance that passed the view test, with the buffers and matrix it is drawn with.
    struct Visible {
        const GlMeshInstance* instance = nullptr;
        GpuMesh* gpu = nullptr;
        glm::mat4 model{1.0f};
    };

    const Placement& Place(const Mesh& mesh);
    // The unit solid the mesh is a stretched copy of (made from it when its shape has none yet), or
    // none when it is not one; `scale` is then the stretch.
    UnitSolid* UnitFor(const Mesh& mesh, glm::vec3& scale);
    static GpuMesh Upload(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                          const std::vector<glm::vec4>& colors, glm::vec4 color,
                          const std::vector<std::uint32_t>& indices);
    static void Release(GpuMesh& gpu);
    // Switches between the flat and the rounded look as the groups need; the list holds one kind of
    // pass (silhouettes, or lit meshes).
    int DrawGroups(std::vector<Visible>& list, bool outline, const glm::mat4& viewProjection,
                   const GlLight& light, int* triangles);

    GlProgram _lit;
    GlProgram _flat;
    GlProgram _outline;
    std::unordered_map<const Mesh*, Placement> _meshes;
    // Keyed by shape, vertex count and index count.
    std::unordered_map<std::uint64_t, UnitSolid> _units;
    std::vector<InstanceData> _scratch;
    std::vector<Visible> _opaque;
    std::vector<Visible> _transparent;
    std::vector<Visible> _outlined;
};

}  // namespace engine
