/*
 * Draws a frame's meshes with instanced GL calls. Draw places each instance's mesh, drops what is
 * outside the view, sorts the rest into opaque, transparent and outlined lists, and passes them to
 * DrawGroups, which makes one call per run of equal geometry and material. Geometry stays on the
 * GPU between frames: _units holds unit solids shared by meshes of different sizes, and _meshes
 * maps a mesh's address to a placement that points at a unit or at its own buffers. ForgetMesh
 * must therefore run when a mesh goes away or is edited with its counts unchanged.
 */
#include "engine/render/gl/GlMeshPass.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine {

namespace {

// Hemisphere ambient (sky above, warm ground bounce below) plus one wrapped directional light keeps
// the low-poly faces apart without harsh black sides.
constexpr const char* Light = R"(#version 330 core
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
vec3 Lit(vec3 normal, vec3 color) {
    vec3 n = normalize(normal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbient * vec3(0.85, 0.8, 0.72), uAmbient * vec3(1.0, 1.05, 1.15), n.y * 0.5 + 0.5);
    vec3 lit = color * (ambient + uLightColor * diffuse * 0.75);
    return mix(lit, color, uUnlit);
}
)";

// Rounded meshes are lit at every pixel, smooth across their facets.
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

// Has no #version line, because the constructor joins it after Light, which opens with one, and
// GLSL wants that directive first.
constexpr const char* LitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(Lit(vNormal, vColor.rgb), vColor.a);
}
)";

// A flat face's corners share its light, so flat meshes are lit at their vertices and a software
// rasteriser spends nothing per pixel on light (the ground alone covers most of the screen).
constexpr const char* FlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vColor = aColor * iColor;
    vColor.rgb = Lit(mat3(iModel) * aNormal, vColor.rgb);
    gl_Position = uViewProjection * world;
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

// The silhouette's colour and the flat meshes' light, as the vertices worked them out.
constexpr const char* ColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Multiplied channel by channel, alpha too: a material alpha of 0.5 under a tint of 0.5 gives
// 0.25. Without a material the tint alone counts.
glm::vec4 MaterialColor(const GlMeshInstance& instance) {
    return (instance.material != nullptr ? instance.material->color : glm::vec4(1.0f)) * instance.tint;
}

// The shapes whose every size is one unit solid stretched along its axes. Scaling keeps their
// normals pointing the same way once normalised: a box's face normals lie along the axes, a
// cylinder's side normals are stretched by its radius alone and a sphere's evenly.
bool IsStretchable(Mesh::Shape shape) {
    return shape == Mesh::Shape::Box || shape == Mesh::Shape::Cylinder || shape == Mesh::Shape::Sphere;
}

// Below this many pixels across, a sphere or cylinder is drawn with its coarse copy.
constexpr float CoarsePixels = 12.0f;

// The tolerance takes up the rounding left when sizes are divided out, so boxes 3 and 7 wide still
// give the same unit corners.
bool Close(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f)));
}

}  // namespace

// Light goes in front of the fragment stage for _lit but of the vertex stage for _flat, so both
// use one lighting formula.
GlMeshPass::GlMeshPass(GlProgramCache* programs)
    : _lit(LitVertex, (std::string(Light) + LitFragment).c_str(), programs),
      _flat((std::string(Light) + FlatVertex).c_str(), ColorFragment, programs),
      _outline(OutlineVertex, ColorFragment, programs) {}

GlMeshPass::~GlMeshPass() {
    for (auto& [mesh, placement] : _meshes) {
        // Releases own, not gpu: gpu may point at a unit shared by several meshes, which the
        // second loop frees once.
        Release(placement.own);
    }
    for (auto& [key, unit] : _units) {
        Release(unit.gpu);
        Release(unit.coarse);
    }
}

void GlMeshPass::Release(GpuMesh& gpu) {
    // A vao of 0 marks buffers that were never made, as in a placement that uses a unit. The reset
    // at the end restores that state, so a second release does nothing.
    if (gpu.vao == 0) {
        return;
    }
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
    glDeleteBuffers(1, &gpu.instances);
    gpu = GpuMesh{};
}

void GlMeshPass::ForgetMesh(const Mesh* mesh) {
    // The pointer serves as a key and is not read through. A unit the mesh shared stays in _units
    // for the others.
    auto found = _meshes.find(mesh);
    if (found == _meshes.end()) {
        return;
    }
    Release(found->second.own);
    _meshes.erase(found);
}

GlMeshPass::GpuMesh GlMeshPass::Upload(const std::vector<glm::vec3>& positions,
                                       const std::vector<glm::vec3>& normals,
                                       const std::vector<glm::vec4>& colors, glm::vec4 color,
                                       const std::vector<std::uint32_t>& indices) {
    GpuMesh gpu;
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = positions[i];
        // Missing normals point up and missing colours take the given one, so these two lists may
        // be shorter than the positions, or empty.
        vertices[i].normal = i < normals.size() ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].color = i < colors.size() ? colors[i] : color;
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glGenBuffers(1, &gpu.instances);
    // The vertex array records the buffer an attribute reads at the moment of
    // glVertexAttribPointer, and also the bound index buffer. So it is bound first, and each
    // buffer just before its own attributes.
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
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    // A mat4 attribute takes four locations, one per column: column 2 is location 5 and starts at
    // byte 32, which needs the matrix to be InstanceData's first member. A divisor of 1 advances
    // per instance, not per vertex.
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
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    if (!positions.empty()) {
        low = high = positions.front();
        for (const glm::vec3& position : positions) {
            low = glm::min(low, position);
            high = glm::max(high, position);
        }
    }
    // The sphere Draw culls by: centred on the bounding box and reaching to the farthest vertex,
    // about 0.866 for a unit cube.
    gpu.center = (low + high) * 0.5f;
    for (const glm::vec3& position : positions) {
        gpu.radius = std::max(gpu.radius, glm::length(position - gpu.center));
    }
    for (std::size_t i = 0; i + 2 < indices.size() && !gpu.rounded; i += 3) {
        if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= vertices.size()) {
            continue;
        }
        const glm::vec3& a = vertices[indices[i]].normal;
        gpu.rounded = a != vertices[indices[i + 1]].normal || a != vertices[indices[i + 2]].normal;
    }
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.vertexCount = static_cast<int>(positions.size());
    return gpu;
}

// Finds or makes the unit solid that gives this mesh when stretched by scale; null means the mesh
// needs its own buffers. scale may already be written by then, so Place resets it.
GlMeshPass::UnitSolid* GlMeshPass::UnitFor(const Mesh& mesh, glm::vec3& scale) {
    if (!IsStretchable(mesh.shape) || mesh.positions.empty()) {
        return nullptr;
    }
    const Bounds bounds = mesh.LocalBounds();
    scale = bounds.max - bounds.min;
    // A mesh without thickness cannot be divided by its size, and one off its origin cannot be had
    // by stretching alone. A centred 2 x 1 x 4 box passes: its corner (1, 0.5, 2) becomes (0.5,
    // 0.5, 0.5).
    if (glm::any(glm::lessThanEqual(scale, glm::vec3(1e-6f))) ||
        !Close(bounds.Center() / scale, glm::vec3(0.0f))) {
        return nullptr;
    }
    std::vector<glm::vec3> unitPositions;
    unitPositions.reserve(mesh.positions.size());
    for (const glm::vec3& position : mesh.positions) {
        unitPositions.push_back(position / scale);
    }
    std::vector<glm::vec4> colors = mesh.colors;
    // Spread to one colour per vertex, so a single colour and the same colour repeated compare
    // equal.
    if (colors.empty()) {
        colors.assign(mesh.positions.size(), mesh.color);
    }
    // Shape from bit 56, vertex count from bit 28, index count below. Colours are not part of it:
    // the first solid with a key takes the slot, and a later one in other colours fails the
    // comparison and gets its own buffers.
    const std::uint64_t key = (static_cast<std::uint64_t>(mesh.shape) << 56) ^
                              (static_cast<std::uint64_t>(mesh.positions.size()) << 28) ^
                              static_cast<std::uint64_t>(mesh.indices.size());
    auto found = _units.find(key);
    if (found == _units.end()) {
        UnitSolid unit;
        // Uploaded before the moves below empty these lists.
        unit.gpu = Upload(unitPositions, mesh.normals, colors, mesh.color, mesh.indices);
        unit.positions = std::move(unitPositions);
        unit.normals = mesh.normals;
        unit.colors = std::move(colors);
        unit.indices = mesh.indices;
        // The renderer's own round solids (a single colour) get a coarse copy: 8 segments where
        // they had 16, which a solid under CoarsePixels across shows within a pixel.
        const bool oneColor =
            std::all_of(unit.colors.begin(), unit.colors.end(),
                        [&](const glm::vec4& color) { return color == unit.colors.front(); });
        if (mesh.shape != Mesh::Shape::Box && oneColor) {
            const bool sphere = mesh.shape == Mesh::Shape::Sphere;
            const Mesh detailed = sphere ? Mesh::Sphere(0.5f) : Mesh::Cylinder(0.5f, 1.0f);
            // A round solid with other than the default segments gets no coarse copy and keeps its
            // detail at any distance.
            if (detailed.VertexCount() == mesh.VertexCount() && detailed.indices == mesh.indices) {
                const Mesh coarse = sphere ? Mesh::Sphere(0.5f, 8, 4) : Mesh::Cylinder(0.5f, 1.0f, 8);
                unit.coarse =
                    Upload(coarse.positions, coarse.normals, {}, unit.colors.front(), coarse.indices);
            }
        }
        // Placements keep pointers into this entry, so entries must not move when others are
        // added.
        return &_units.emplace(key, std::move(unit)).first->second;
    }
    // The same solid only if every vertex and triangle matches the unit one.
    const UnitSolid& unit = found->second;
    if (unit.indices != mesh.indices || unit.normals.size() != mesh.normals.size() || unit.colors != colors) {
        return nullptr;
    }
    for (std::size_t i = 0; i < unitPositions.size(); ++i) {
        if (!Close(unit.positions[i], unitPositions[i]) || !Close(unit.normals[i], mesh.normals[i])) {
            return nullptr;
        }
    }
    return &found->second;
}

// A placement is reused while both counts match; otherwise the old buffers are released and new
// ones made. Draw holds the gpu pointers in its lists while placing further meshes, so entries
// must keep their address.
const GlMeshPass::Placement& GlMeshPass::Place(const Mesh& mesh) {
    auto found = _meshes.find(&mesh);
    if (found != _meshes.end() && found->second.vertexCount == mesh.VertexCount() &&
        found->second.indexCount == mesh.indices.size()) {
        return found->second;
    }
    if (found != _meshes.end()) {
        ForgetMesh(&mesh);
    }
    Placement placement;
    placement.vertexCount = mesh.VertexCount();
    placement.indexCount = mesh.indices.size();
    if (UnitSolid* unit = UnitFor(mesh, placement.scale); unit != nullptr) {
        placement.gpu = &unit->gpu;
        placement.coarse = unit->coarse.vao != 0 ? &unit->coarse : nullptr;
    } else {
        placement.scale = glm::vec3(1.0f);
        placement.own = Upload(mesh.positions, mesh.normals, mesh.colors, mesh.color, mesh.indices);
    }
    // gpu is pointed at own after the copy into the map, because the local placement, and with it
    // the address of its own, is gone on return.
    Placement& placed = _meshes[&mesh] = placement;
    if (placed.gpu == nullptr) {
        placed.gpu = &placed.own;
    }
    return placed;
}

// Returns the number of calls made. The list's order is kept, so one not sorted by group is still
// drawn in full, just with more calls.
int GlMeshPass::DrawGroups(std::vector<Visible>& list, bool outline, const glm::mat4& viewProjection,
                           const GlLight& light, int* triangles) {
    int calls = 0;
    const GlProgram* program = nullptr;
    std::size_t begin = 0;
    while (begin < list.size()) {
        const Visible& first = list[begin];
        const Material* material = first.instance->material;
        std::size_t end = begin + 1;
        while (end < list.size() && list[end].gpu == first.gpu && list[end].instance->material == material) {
            ++end;
        }
        GpuMesh& gpu = *first.gpu;
        _scratch.clear();
        for (std::size_t i = begin; i < end; ++i) {
            const glm::vec4 color = outline ? (material != nullptr ? material->outlineColor : glm::vec4(1.0f))
                                            : MaterialColor(*list[i].instance);
            _scratch.push_back({list[i].model, color});
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
        // Grows to at least twice the old room and keeps it for later frames: from 4, a run of 5
        // makes it 8 and a run of 20 makes it 20.
        if (_scratch.size() > gpu.instanceCapacity) {
            gpu.instanceCapacity = std::max<std::size_t>(_scratch.size(), gpu.instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(gpu.instanceCapacity * sizeof(InstanceData)), nullptr,
                         GL_STREAM_DRAW);
        }
        // Several runs can refill the same buffer in a frame; GL carries out commands in order, so
        // an earlier draw still sees its own data.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_scratch.size() * sizeof(InstanceData)),
                        _scratch.data());
        const GlProgram& wanted = outline ? _outline : gpu.rounded ? _lit : _flat;
        // Uniforms stay with their program, so camera and light are set on a change of program,
        // while the width and the unlit switch follow the material of each run.
        if (&wanted != program) {
            program = &wanted;
            program->Use();
            glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
            if (!outline) {
                glUniform3fv(program->Uniform("uLightDirection"), 1, &light.direction[0]);
                glUniform3fv(program->Uniform("uLightColor"), 1, &light.color[0]);
                glUniform3fv(program->Uniform("uAmbient"), 1, &light.ambient[0]);
            }
        }
        if (outline) {
            glUniform1f(_outline.Uniform("uWidth"), material != nullptr ? material->outlineWidth : 0.05f);
        } else {
            glUniform1f(program->Uniform("uUnlit"), material != nullptr && material->unlit ? 1.0f : 0.0f);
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

// Returns the number of draw calls and adds to the caller's triangle count without resetting it. A
// height of 0 turns the coarse copies off.
int GlMeshPass::Draw(const std::vector<GlMeshInstance>& instances, const glm::mat4& view,
                     const glm::mat4& projection, const GlLight& light, int* triangles, float height) {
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
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So x + w >= 0
    // is the left plane: the last row plus the x row.
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = rows[3] + rows[axis];
        planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes) {
        // Unit normals make the distances below world units, comparable with a radius. A plane
        // with no direction becomes one that has every point inside.
        const float length = glm::length(glm::vec3(plane));
        plane = length > 0.0f ? plane / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (const GlMeshInstance& instance : instances) {
        if (instance.mesh == nullptr || instance.mesh->indices.empty()) {
            continue;
        }
        const Placement& placement = Place(*instance.mesh);
        const GpuMesh& gpu = *placement.gpu;
        const glm::mat4 model = glm::scale(instance.model, placement.scale);
        const glm::vec3 center(model * glm::vec4(gpu.center, 1.0f));
        // The longest axis scales the whole sphere. A 2 x 1 x 4 box gets 0.866 * 4 = 3.46 where
        // 2.29 would do, which errs towards drawing.
        const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                        glm::length(glm::vec3(model[2]))});
        // An outline grows the silhouette by its width in the world.
        const float grow = instance.material != nullptr && instance.material->outlined
                               ? instance.material->outlineWidth
                               : 0.0f;
        const float radius = gpu.radius * stretch + grow;
        bool seen = true;
        for (const glm::vec4& plane : planes) {
            // Dropped when the whole sphere lies beyond any one plane; a sphere that touches the
            // edge is kept.
            seen = seen && glm::dot(glm::vec3(plane), center) + plane.w >= -radius;
        }
        if (!seen) {
            continue;
        }
        Visible visible{&instance, placement.gpu, model};
        // Pixels from the centre to the edge of the bounding sphere, at the centre's depth.
        const float depth = glm::dot(glm::vec4(rows[3]), glm::vec4(center, 1.0f));
        // Compares the radius on screen with half the limit, which is for the diameter. Radius
        // 0.5, projection[1][1] 2, height 720 and depth 100 give 3.6 pixels, under 6, so the
        // coarse copy is drawn; at depth 50 it is 7.2 and the full one stays. A centre level with
        // or behind the eye keeps the full one too.
        if (placement.coarse != nullptr && height > 0.0f && depth > 0.0f &&
            radius * projection[1][1] * height * 0.5f / depth < CoarsePixels * 0.5f) {
            visible.gpu = placement.coarse;
        }
        // The tint counts as well, so a faded instance of an opaque material is blended.
        const bool transparent = (instance.material != nullptr && instance.material->transparent) ||
                                 MaterialColor(instance).a < 0.999f;
        (transparent ? _transparent : _opaque).push_back(visible);
        // Listed in addition to its main list and with the same choice of geometry, so hull and
        // mesh match.
        if (instance.material != nullptr && instance.material->outlined) {
            _outlined.push_back(visible);
        }
    }
    // Flat meshes first, so the lit ones need a single change of program.
    auto byGroup = [](const Visible& a, const Visible& b) {
        if (a.gpu->rounded != b.gpu->rounded) {
            return b.gpu->rounded;
        }
        return a.gpu != b.gpu ? a.gpu < b.gpu : a.instance->material < b.instance->material;
    };
    // Stable, so coplanar faces of one group settle the same way every frame.
    std::stable_sort(_opaque.begin(), _opaque.end(), byGroup);
    std::stable_sort(_outlined.begin(), _outlined.end(), byGroup);
    // Back to front, so blended meshes cover each other in the right order.
    std::sort(_transparent.begin(), _transparent.end(), [&view](const Visible& a, const Visible& b) {
        // model[3] is the position, so whole meshes are ordered by their origins. A larger view z
        // is farther: 8 is drawn before 3.
        return (view * a.model[3]).z > (view * b.model[3]).z;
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
        // With front faces culled, what remains of the grown hull is its far side. The opaque
        // meshes drawn next are nearer and cover its middle, leaving a rim.
        glCullFace(GL_FRONT);
        calls += DrawGroups(_outlined, true, viewProjection, light, triangles);
        glCullFace(GL_BACK);
    }

    glCullFace(GL_BACK);
    calls += DrawGroups(_opaque, false, viewProjection, light, triangles);

    if (!_transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes are tested against the opaque depth but write none, so one does not hide
        // another by depth.
        glDepthMask(GL_FALSE);
        calls += DrawGroups(_transparent, false, viewProjection, light, triangles);
        // Turned back on, since a depth clear also obeys this mask.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The depth test, its GL_LEQUAL comparison and the clockwise front faces stay set for whatever
    // draws next.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return calls;
}

}  // namespace engine
