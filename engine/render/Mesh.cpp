/*
 * Generates the vertices, normals and triangles of the basic solids, and measures and checks
 * finished meshes. Box and Quad are put together from flat faces by one helper, while Cylinder and
 * Sphere step round circles and join neighbouring steps. Vertices are shared only where the normal
 * is the same, so flat parts get vertices of their own. Indices are absolute positions in the
 * mesh, so each part added later starts from the vertex count so far.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One flat face of a box: n is the outward normal, cross(u, v) = n, all three scaled to half sizes.
void AddFace(Mesh& mesh, glm::vec3 n, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    // Taken before the insert, so the new indices start at this face's first corner: the second
    // face of a box uses 4 to 7.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {n - u - v, n + u - v, n + u + v, n - u + v});
    mesh.normals.insert(mesh.normals.end(), 4, normal);
    // Both triangles run the way the corners do. In the first, the edges from corner 0 are 2u and
    // 2u + 2v, whose cross product is 4 cross(u, v), along the outward normal.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Mesh Mesh::Box(glm::vec3 size) {
    Mesh mesh;
    mesh.shape = Shape::Box;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0.0f, 0.0f), y(0.0f, h.y, 0.0f), z(0.0f, 0.0f, h.z);
    // The order of u and v sets the winding: cross(y, z) points along +x, so the opposite face
    // swaps them to point along -x. The other two pairs follow suit.
    AddFace(mesh, x, y, z, {1.0f, 0.0f, 0.0f});
    AddFace(mesh, -x, z, y, {-1.0f, 0.0f, 0.0f});
    AddFace(mesh, y, z, x, {0.0f, 1.0f, 0.0f});
    AddFace(mesh, -y, x, z, {0.0f, -1.0f, 0.0f});
    AddFace(mesh, z, x, y, {0.0f, 0.0f, 1.0f});
    AddFace(mesh, -z, y, x, {0.0f, 0.0f, -1.0f});
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    Mesh mesh;
    mesh.shape = Shape::Cylinder;
    segments = std::max(segments, 3);
    const float top = height * 0.5f;
    const auto ring = [&](int i) {
        // The modulo makes step `segments` repeat step 0 exactly, so the surface closes without a
        // gap from rounding.
        const float angle = 2.0f * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        return glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
    };
    // Sides: a bottom and a top vertex per step, with radial normals.
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 dir = ring(i);
        mesh.positions.push_back(dir * radius + glm::vec3(0.0f, -top, 0.0f));
        mesh.positions.push_back(dir * radius + glm::vec3(0.0f, top, 0.0f));
        mesh.normals.insert(mesh.normals.end(), 2, dir);
    }
    for (int i = 0; i < segments; ++i) {
        const auto b0 = static_cast<std::uint32_t>(2 * i);
        const std::uint32_t t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Bottom vertices have even indices and top ones odd. Going up first and then round to the
        // next step makes both triangles face outward.
        mesh.indices.insert(mesh.indices.end(), {b0, t0, b1, b1, t0, t1});
    }
    // Caps: a centre vertex and a ring of their own, so the normals stay flat.
    for (const float side : {1.0f, -1.0f}) {
        const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
        const glm::vec3 normal(0.0f, side, 0.0f);
        mesh.positions.push_back(normal * top);
        mesh.normals.push_back(normal);
        for (int i = 0; i < segments; ++i) {
            mesh.positions.push_back(ring(i) * radius + normal * top);
            mesh.normals.push_back(normal);
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
            // The cap ring has no repeated vertex, so the last triangle wraps back to the first
            // one.
            const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
            // Angles grow from +x toward +z, which runs clockwise seen from above, so the top cap
            // takes b before a to face up and the bottom cap the reverse.
            if (side > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
            } else {
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            }
        }
    }
    return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    Mesh mesh;
    mesh.shape = Shape::Sphere;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Rows run from the +y pole (j = 0) to the -y pole (j = rings), each with segments + 1
    // vertices, the poles included. The defaults of 16 and 8 make 17 * 9 = 153 vertices.
    for (int j = 0; j <= rings; ++j) {
        const float theta = kPi * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
            const glm::vec3 dir(std::sin(theta) * std::cos(phi), std::cos(theta),
                                std::sin(theta) * std::sin(phi));
            mesh.positions.push_back(dir * radius);
            mesh.normals.push_back(dir);
        }
    }
    // The distance from a vertex to the one below it in the next row; it must match the vertices
    // pushed per row above.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t t0 = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
            const std::uint32_t t1 = t0 + 1, b0 = t0 + stride, b1 = b0 + 1;
            // The triangles that would collapse onto a pole are left out.
            if (j != rings - 1) {
                // In the last band b0 and b1 both lie on the lower pole, and in the first t0 and
                // t1 lie on the upper one. With 16 segments and 8 rings, 256 - 32 = 224 triangles
                // remain.
                mesh.indices.insert(mesh.indices.end(), {b0, t0, b1});
            }
            if (j != 0) {
                mesh.indices.insert(mesh.indices.end(), {b1, t0, t1});
            }
        }
    }
    return mesh;
}

Mesh Mesh::Quad(glm::vec2 size) {
    Mesh mesh;
    mesh.shape = Shape::Quad;
    // u is up and v is right, because cross(+y, +x) is -z, the side the quad faces. The zero n
    // keeps the face in the plane z = 0.
    const glm::vec3 u(0.0f, size.y * 0.5f, 0.0f), v(size.x * 0.5f, 0.0f, 0.0f);
    AddFace(mesh, glm::vec3(0.0f), u, v, {0.0f, 0.0f, -1.0f});
    return mesh;
}

Bounds Mesh::LocalBounds() const {
    if (positions.empty()) {
        return {};
    }
    // Starts from a real position, not the zero box, which would stretch the result to the origin
    // for a mesh lying away from it.
    Bounds bounds{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

bool Mesh::IsValid() const {
    if (normals.size() != positions.size() || (!colors.empty() && colors.size() != positions.size()) ||
        indices.size() % 3 != 0) {
        return false;
    }
    // With no indices this holds, so an empty mesh counts as valid.
    return std::all_of(indices.begin(), indices.end(),
                       [n = positions.size()](std::uint32_t index) { return index < n; });
}

}  // namespace engine
