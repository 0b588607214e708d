#pragma once
// The walkable geometry a navigation mesh is baked from, in world space: ground triangles plus boxes
// whose footprint is cut out of the ground.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class NavMeshGeometry {
public:
    // A box obstacle: everything walkable inside its (possibly rotated) volume is removed.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // A flat or sloped quad given by its corners in order around the edge (either direction).
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    // A level rectangle of size.x by size.y, centred on `center`, turned by `rotation`.
    void AddQuad(const glm::vec3& center, const glm::vec2& size, const glm::quat& rotation = Identity());
    // One triangle; it is walkable whatever its winding as long as its slope allows.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddBox(const Box& box) { _boxes.push_back(box); }
    void Append(const NavMeshGeometry& other);
    void Clear();

    bool Empty() const { return _indices.empty(); }
    // x, y, z per vertex.
    const std::vector<float>& Vertices() const { return _vertices; }
    // Three vertex indices per triangle, wound so the face points up.
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<Box>& Boxes() const { return _boxes; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }

private:
    int AddVertex(const glm::vec3& v);

    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<Box> _boxes;
};

}  // namespace engine
