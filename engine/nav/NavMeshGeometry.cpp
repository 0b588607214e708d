#include "engine/nav/NavMeshGeometry.h"

namespace engine {

void NavMeshGeometry::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void NavMeshGeometry::AddQuad(const glm::vec3& center, const glm::vec2& size, const glm::quat& rotation) {
    const glm::vec3 right = rotation * glm::vec3(size.x * 0.5f, 0.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, size.y * 0.5f);
    AddQuad(center - right - forward, center - right + forward, center + right + forward,
            center + right - forward);
}

void NavMeshGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Recast keeps a triangle only when cross(b - a, c - a) points up; a face given the other way
    // round (a mirrored transform, corners listed clockwise) would silently drop out of the mesh.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const bool flip = normal.y < 0.0f;
    const int ia = AddVertex(a);
    const int ib = AddVertex(flip ? c : b);
    const int ic = AddVertex(flip ? b : c);
    _indices.insert(_indices.end(), {ia, ib, ic});
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    const int base = static_cast<int>(_vertices.size() / 3);
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (int index : other._indices) {
        _indices.push_back(base + index);
    }
    _boxes.insert(_boxes.end(), other._boxes.begin(), other._boxes.end());
}

void NavMeshGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _boxes.clear();
}

int NavMeshGeometry::AddVertex(const glm::vec3& v) {
    const int index = static_cast<int>(_vertices.size() / 3);
    _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    return index;
}

}  // namespace engine
