#pragma once
// Triangle geometry as plain data for the renderer: positions, normals, optional per-vertex colours
// and indices, built from the simple solids the game's models are made of.
//
// Every solid is centred on its local origin. Triangles wind so that cross(b - a, c - a) (computed
// component-wise) points along the outward normal; the GL backend chooses its front face from that.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
public:
    enum class Shape { Custom, Box, Cylinder, Sphere, Quad };

    // Full extents along x, y and z; flat normals, four vertices per face.
    static Mesh Box(glm::vec3 size);
    // Axis along local y, `height` long; smooth sides, flat caps.
    static Mesh Cylinder(float radius, float height, int segments = 16);
    // A latitude-longitude sphere; rings counts the bands from pole to pole.
    static Mesh Sphere(float radius, int segments = 16, int rings = 8);
    // In the xy plane, facing -z (toward a camera that looks along +z).
    static Mesh Quad(glm::vec2 size);

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // The box around every position; zero when there are none.
    Bounds LocalBounds() const;
    // A mesh fit to draw: normals (and colours, when any) match the positions, whole triangles,
    // every index in range.
    bool IsValid() const;

    std::string name;
    Shape shape = Shape::Custom;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    // Empty: every vertex takes `color`.
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    glm::vec4 color{1.0f};
};

}  // namespace engine
