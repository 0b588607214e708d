#include "engine/render/gl/GlMeshPass.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

constexpr const char* LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vNormal = mat3(iModel) * aNormal;
    vColor = aColor * iColor;
    gl_Position = uViewProjection * world;
}
)";

// Hemisphere ambient (sky above, warm ground bounce below) plus one wrapped directional light keeps
// the low-poly faces apart without harsh black sides.
constexpr const char* LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbient * vec3(0.85, 0.8, 0.72), uAmbient * vec3(1.0, 1.05, 1.15), n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse * 0.75);
    fragColor = vec4(mix(lit, vColor.rgb, uUnlit), vColor.a);
}
)";

// The silhouette: the mesh grown outward from its centre (every solid is centred on its origin, so the
// hull has no cracks at the box edges), drawn with its front faces culled.
constexpr const char* OutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform float uWidth;
out vec4 vColor;
void main() {
    vec3 away = length(aPosition) > 1e-5 ? normalize(aPosition) : aNormal;
    vec3 world = (iModel * vec4(aPosition, 1.0)).xyz + normalize(mat3(iModel) * away) * uWidth;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* OutlineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

glm::vec4 MaterialColor(const GlMeshInstance& instance) {
    return (instance.material != nullptr ? instance.material->color : glm::vec4(1.0f)) * instance.tint;
}

bool SameGroup(const GlMeshInstance* a, const GlMeshInstance* b) {
    return a->mesh == b->mesh && a->material == b->material;
}

}  // namespace

GlMeshPass::GlMeshPass(GlProgramCache* programs)
    : _lit(LitVertex, LitFragment, programs), _outline(OutlineVertex, OutlineFragment, programs) {}

GlMeshPass::~GlMeshPass() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
        glDeleteBuffers(1, &gpu.instances);
    }
}

void GlMeshPass::ForgetMesh(const Mesh* mesh) {
    auto found = _meshes.find(mesh);
    if (found == _meshes.end()) {
        return;
    }
    glDeleteVertexArrays(1, &found->second.vao);
    glDeleteBuffers(1, &found->second.vertices);
    glDeleteBuffers(1, &found->second.indices);
    glDeleteBuffers(1, &found->second.instances);
    _meshes.erase(found);
}

GlMeshPass::GpuMesh& GlMeshPass::Upload(const Mesh& mesh) {
    auto found = _meshes.find(&mesh);
    if (found != _meshes.end() && found->second.vertexCount == mesh.VertexCount() &&
        found->second.indexCount == static_cast<GLsizei>(mesh.indices.size())) {
        return found->second;
    }
    if (found != _meshes.end()) {
        ForgetMesh(&mesh);
    }
    GpuMesh gpu;
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.positions[i];
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : mesh.color;
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glGenBuffers(1, &gpu.instances);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<const void*>(sizeof(glm::vec4) * static_cast<std::size_t>(column)));
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
    const Bounds bounds = mesh.LocalBounds();
    gpu.center = bounds.Center();
    for (const glm::vec3& position : mesh.positions) {
        gpu.radius = std::max(gpu.radius, glm::length(position - gpu.center));
    }
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.vertexCount = mesh.VertexCount();
    return _meshes[&mesh] = gpu;
}

int GlMeshPass::DrawGroups(std::vector<const GlMeshInstance*>& list, bool outline, int* triangles) {
    int calls = 0;
    std::size_t begin = 0;
    while (begin < list.size()) {
        std::size_t end = begin + 1;
        while (end < list.size() && SameGroup(list[begin], list[end])) {
            ++end;
        }
        const GlMeshInstance& first = *list[begin];
        GpuMesh& gpu = Upload(*first.mesh);
        _scratch.clear();
        for (std::size_t i = begin; i < end; ++i) {
            const glm::vec4 color =
                outline ? (first.material != nullptr ? first.material->outlineColor : glm::vec4(1.0f))
                        : MaterialColor(*list[i]);
            _scratch.push_back({list[i]->model, color});
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
        if (_scratch.size() > gpu.instanceCapacity) {
            gpu.instanceCapacity = std::max<std::size_t>(_scratch.size(), gpu.instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(gpu.instanceCapacity * sizeof(InstanceData)), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_scratch.size() * sizeof(InstanceData)),
                        _scratch.data());
        if (outline) {
            glUniform1f(_outline.Uniform("uWidth"),
                        first.material != nullptr ? first.material->outlineWidth : 0.05f);
        } else {
            glUniform1f(_lit.Uniform("uUnlit"),
                        first.material != nullptr && first.material->unlit ? 1.0f : 0.0f);
        }
        glBindVertexArray(gpu.vao);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(_scratch.size()));
        ++calls;
        if (triangles != nullptr) {
            *triangles += gpu.indexCount / 3 * static_cast<int>(_scratch.size());
        }
        begin = end;
    }
    return calls;
}

int GlMeshPass::Draw(const std::vector<GlMeshInstance>& instances, const glm::mat4& view,
                     const glm::mat4& projection, const GlLight& light, int* triangles) {
    if (!Ok()) {
        return 0;
    }
    _opaque.clear();
    _transparent.clear();
    _outlined.clear();
    const glm::mat4 viewProjection = projection * view;
    // The six planes of the view (left, right, bottom, top, near, far), each as (normal, distance)
    // with the inside positive.
    const glm::mat4 rows = glm::transpose(viewProjection);
    glm::vec4 planes[6];
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = rows[3] + rows[axis];
        planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        plane = length > 0.0f ? plane / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (const GlMeshInstance& instance : instances) {
        if (instance.mesh == nullptr || instance.mesh->indices.empty()) {
            continue;
        }
        const GpuMesh& gpu = Upload(*instance.mesh);
        const glm::vec3 center(instance.model * glm::vec4(gpu.center, 1.0f));
        const float stretch =
            std::max({glm::length(glm::vec3(instance.model[0])), glm::length(glm::vec3(instance.model[1])),
                      glm::length(glm::vec3(instance.model[2]))});
        // An outline grows the silhouette by its width in the world.
        const float grow = instance.material != nullptr && instance.material->outlined
                               ? instance.material->outlineWidth
                               : 0.0f;
        const float radius = gpu.radius * stretch + grow;
        bool seen = true;
        for (const glm::vec4& plane : planes) {
            seen = seen && glm::dot(glm::vec3(plane), center) + plane.w >= -radius;
        }
        if (!seen) {
            continue;
        }
        const bool transparent = (instance.material != nullptr && instance.material->transparent) ||
                                 MaterialColor(instance).a < 0.999f;
        (transparent ? _transparent : _opaque).push_back(&instance);
        if (instance.material != nullptr && instance.material->outlined) {
            _outlined.push_back(&instance);
        }
    }
    auto byGroup = [](const GlMeshInstance* a, const GlMeshInstance* b) {
        return a->mesh != b->mesh ? a->mesh < b->mesh : a->material < b->material;
    };
    std::sort(_opaque.begin(), _opaque.end(), byGroup);
    std::sort(_outlined.begin(), _outlined.end(), byGroup);
    // Back to front, so blended meshes cover each other in the right order.
    std::sort(_transparent.begin(), _transparent.end(),
              [&view](const GlMeshInstance* a, const GlMeshInstance* b) {
                  return (view * a->model[3]).z > (view * b->model[3]).z;
              });

    int calls = 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Meshes wind outward-facing triangles counter-clockwise in a left-handed world, which the
    // camera's projection shows clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    if (!_outlined.empty()) {
        _outline.Use();
        glUniformMatrix4fv(_outline.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glCullFace(GL_FRONT);
        calls += DrawGroups(_outlined, true, triangles);
        glCullFace(GL_BACK);
    }

    _lit.Use();
    glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(_lit.Uniform("uLightDirection"), 1, &light.direction[0]);
    glUniform3fv(_lit.Uniform("uLightColor"), 1, &light.color[0]);
    glUniform3fv(_lit.Uniform("uAmbient"), 1, &light.ambient[0]);
    glCullFace(GL_BACK);
    calls += DrawGroups(_opaque, false, triangles);

    if (!_transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        calls += DrawGroups(_transparent, false, triangles);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return calls;
}

}  // namespace engine
