/*
 * Checks the built-in Mesh shapes with one parameterized test over a table of sizes and expected
 * bounds, and then the quad's facing, the validity rules and the reuse of meshes by RenderAssets.
 * The shape test judges geometry from the triangles themselves: their winding must agree with the
 * stored normals and, for solids, point away from the origin, around which the shapes are centred.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"

namespace {

using engine::Mesh;

struct ShapeCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    std::string label;
    // Called inside the test, so a shape that fails to build fails its own case and not the setup
    // of the table.
    std::function<Mesh()> build;
    glm::vec3 min;
    glm::vec3 max;
    bool closed;  // a solid: every face looks away from its centre
};

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, GeometryIsConsistentAndFacesOutward) {
    const ShapeCase& shape = GetParam();
    const Mesh mesh = shape.build();
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_GT(mesh.TriangleCount(), 0);

    for (const glm::vec3& normal : mesh.normals) {
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
    }
    const engine::Bounds bounds = mesh.LocalBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.min[axis], shape.min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(bounds.max[axis], shape.max[axis], 1e-5f) << "axis " << axis;
    }

    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        const glm::vec3 a = mesh.positions[mesh.indices[3 * t]];
        const glm::vec3 b = mesh.positions[mesh.indices[3 * t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[3 * t + 2]];
        // The length of this product is twice the triangle's area, so near zero means a degenerate
        // triangle. Its direction follows the order of a, b and c, so swapping two indices turns
        // it round.
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t;
        // Only the sign of the dot product counts, so the sum need not be normalized. Adding all
        // three corners also suits smooth shapes, whose corner normals differ.
        const glm::vec3 normal = mesh.normals[mesh.indices[3 * t]] + mesh.normals[mesh.indices[3 * t + 1]] +
                                 mesh.normals[mesh.indices[3 * t + 2]];
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t << " winds against its normals";
        if (shape.closed) {
            // With the centre at the origin, the triangle's midpoint is itself the outward
            // direction. On the box's +x side it has x = 1.1, so the product is positive only when
            // the face points to +x. A flat quad through the origin would always give zero, which
            // is why it is not marked closed.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t << " faces inward";
        }
    }
}

// Expected bounds are half the size on each side, such as 2.2 giving -1.1 to 1.1. The round shapes
// use 12 and 16 segments, multiples of four, so a ring that starts on an axis has corners on both
// axes and reaches the full radius. With 10 segments one axis would stop at about 0.95 of it and
// miss the tolerance.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest,
                         ::testing::Values(ShapeCase{"Box",
                                                     [] {
                                                         return Mesh::Box({2.2f, 1.1f, 4.2f});
                                                     },
                                                     {-1.1f, -0.55f, -2.1f},
                                                     {1.1f, 0.55f, 2.1f},
                                                     true},
                                           ShapeCase{"Cylinder",
                                                     [] { return Mesh::Cylinder(0.5f, 3.0f, 12); },
                                                     {-0.5f, -1.5f, -0.5f},
                                                     {0.5f, 1.5f, 0.5f},
                                                     true},
                                           ShapeCase{"Sphere",
                                                     [] { return Mesh::Sphere(2.0f, 16, 8); },
                                                     {-2.0f, -2.0f, -2.0f},
                                                     {2.0f, 2.0f, 2.0f},
                                                     true},
                                           ShapeCase{"Quad",
                                                     [] {
                                                         return Mesh::Quad({4.0f, 2.0f});
                                                     },
                                                     {-2.0f, -1.0f, 0.0f},
                                                     {2.0f, 1.0f, 0.0f},
                                                     false}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.label; });

TEST(MeshTest, QuadFacesACameraLookingAlongPlusZ) {
    const Mesh quad = Mesh::Quad({1.0f, 1.0f});
    for (const glm::vec3& normal : quad.normals) {
        // A camera looking along +z sees surfaces whose normals point back at it, towards -z.
        EXPECT_EQ(normal, glm::vec3(0.0f, 0.0f, -1.0f));
    }
}

TEST(MeshTest, BrokenGeometryIsNotValid) {
    Mesh mesh = Mesh::Box({1.0f, 1.0f, 1.0f});
    mesh.indices.push_back(
        static_cast<std::uint32_t>(mesh.positions.size()));  // out of range, and 37 indices
    EXPECT_FALSE(mesh.IsValid());
    // Starts from a fresh box, so the partial colours are the only thing wrong with it.
    mesh = Mesh::Box({1.0f, 1.0f, 1.0f});
    mesh.colors.assign(3, glm::vec4(1.0f));  // colours for only some vertices
    EXPECT_FALSE(mesh.IsValid());
}

TEST(MeshTest, IdenticalPartsShareOneMesh) {
    engine::Engine engine;
    auto& assets = engine::RenderAssets::Of(engine);
    const auto box = assets.BoxMesh({1.0f, 2.0f, 3.0f});
    // Compares the handles and not the contents: equal sizes must return the very same mesh, and a
    // change in one dimension a different one.
    EXPECT_EQ(assets.BoxMesh({1.0f, 2.0f, 3.0f}), box);
    EXPECT_NE(assets.BoxMesh({1.0f, 2.0f, 3.5f}), box);
    // A cylinder and a sphere of the same radius are different meshes.
    EXPECT_NE(assets.CylinderMesh(1.0f, 0.0f), assets.SphereMesh(1.0f));
    EXPECT_EQ(assets.CylinderMesh(0.5f, 2.0f), assets.CylinderMesh(0.5f, 2.0f));
    // Seven requests leave five meshes: two boxes, the flat cylinder, the sphere and the cylinder
    // of radius 0.5. The repeated box and cylinder add none.
    EXPECT_EQ(assets.ShapeMeshCount(), 5);
    EXPECT_EQ(box->shape, Mesh::Shape::Box);
}

}  // namespace
