#pragma once
// Draws meshes lit by one directional light with a soft ambient, one instanced call per mesh and
// material; outlined materials add a silhouette drawn from the back faces pushed out along the normals.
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

    bool Ok() const { return _lit.Ok() && _outline.Ok(); }

    // Draws the instances (opaque first, then transparent ones back to front); returns the draw calls.
    int Draw(const std::vector<GlMeshInstance>& instances, const glm::mat4& view, const glm::mat4& projection,
             const GlLight& light, int* triangles = nullptr);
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
    };
    struct InstanceData {
        glm::mat4 model;
        glm::vec4 color;
    };

    GpuMesh& Upload(const Mesh& mesh);
    int DrawGroups(std::vector<const GlMeshInstance*>& list, bool outline, int* triangles);

    GlProgram _lit;
    GlProgram _outline;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::vector<InstanceData> _scratch;
    std::vector<const GlMeshInstance*> _opaque;
    std::vector<const GlMeshInstance*> _transparent;
    std::vector<const GlMeshInstance*> _outlined;
};

}  // namespace engine
