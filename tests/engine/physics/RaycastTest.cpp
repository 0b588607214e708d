// Ray casts: the shapes' maths under the object's transform, nearest-hit choice, distance and layer
// filters, and which colliders the world holds as objects are switched on and off.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Ray;
using engine::SphereCollider;

constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 expected, glm::vec3 actual) {
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

// Stands for a game component the pick-up looks for on the hit collider's object.
class Marker final : public engine::Component {};

class RaycastTest : public test_support::EngineFixture {
protected:
    PhysicsWorld& World() { return PhysicsWorld::Of(engine); }

    GameObject* Object(const std::string& name, glm::vec3 position, engine::Transform* parent = nullptr) {
        GameObject* object = GetScene().CreateGameObject(name, parent);
        object->GetTransform().SetLocalPosition(position);
        return object;
    }
    BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        return Object(name, position)->AddComponent<BoxCollider>(glm::vec3(0.0f), size);
    }
    std::string HitName(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                        engine::LayerMask mask = engine::kAllLayers) {
        const auto hit = World().Raycast(ray, maxDistance, mask);
        return hit ? hit->GetGameObject().Name() : "none";
    }
};

// One shape, one ray: where it lands under the transforms the game uses (offsets, turns, scales,
// scaled parents).
struct ShapeCase {
    const char* name;
    bool sphere;
    glm::vec3 center;
    glm::vec3 size;  // box size; x is the sphere radius
    glm::vec3 parentScale;
    glm::vec3 scale;
    glm::vec3 eulerDegrees;
    Ray ray;
    bool hits;
    float distance;
    glm::vec3 normal;
};

TEST_F(RaycastTest, ShapesUnderTransforms) {
    const Ray alongZ({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    const std::vector<ShapeCase> cases = {
        {"unit box",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         alongZ,
         true,
         9.5f,
         {0, 0, -1}},
        {"box centre offset",
         false,
         {0, 0, 2},
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         alongZ,
         true,
         11.5f,
         {0, 0, -1}},
        // Long along local x, turned a quarter about y: now long along world z.
        {"turned and scaled box",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {4, 1, 1},
         {0, 90, 0},
         alongZ,
         true,
         8.0f,
         {0, 0, -1}},
        {"box under a scaled parent",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 6},
         {1, 1, 1},
         {0, 0, 0},
         alongZ,
         true,
         7.0f,
         {0, 0, -1}},
        {"box seen from above",
         false,
         {0, 0, 0},
         {2, 1, 2},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({0.5f, 5.0f, 0.5f}, {0, -1, 0}),
         true,
         4.5f,
         {0, 1, 0}},
        {"flat ground box",
         false,
         {0, 0, 0},
         {10, 0, 10},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({1.0f, 3.0f, 1.0f}, {0, -1, 0}),
         true,
         3.0f,
         {0, 1, 0}},
        // Turned 45 degrees about y, the local +x face looks toward -z on the +x side of the front edge.
        {"box turned 45 degrees",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1},
         {0, 45, 0},
         Ray({0.2f, 0.0f, -10.0f}, {0, 0, 1}),
         true,
         10.0f + 0.2f - 0.70710678f,
         {0.70710678f, 0, -0.70710678f}},
        // The same turned box under a parent stretched 4 times along z is sheared: faces and normals
        // follow the stretch.
        {"box sheared by a stretched parent",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 4},
         {1, 1, 1},
         {0, 45, 0},
         Ray({0.2f, 0.0f, -10.0f}, {0, 0, 1}),
         true,
         10.0f - 4.0f * (0.70710678f - 0.2f),
         {0.9701425f, 0, -0.2425356f}},
        {"ray passing beside a box",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({0.6f, 0.0f, -10.0f}, {0, 0, 1}),
         false,
         0,
         {}},
        {"box behind the ray",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({0, 0, -10.0f}, {0, 0, -1}),
         false,
         0,
         {}},
        {"ray starting inside a box",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({0, 0, 0}, {0, 0, 1}),
         false,
         0,
         {}},
        {"box squashed by a zero scale",
         false,
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {1, 0, 1},
         {0, 0, 0},
         alongZ,
         false,
         0,
         {}},
        {"unit sphere",
         true,
         {0, 0, 0},
         {1, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         alongZ,
         true,
         9.0f,
         {0, 0, -1}},
        // The radius grows with the largest axis, whichever it is.
        {"sphere scaled on y",
         true,
         {0, 0, 0},
         {1, 0, 0},
         {1, 1, 1},
         {1, 3, 2},
         {0, 0, 0},
         alongZ,
         true,
         7.0f,
         {0, 0, -1}},
        {"sphere centre turned with the object",
         true,
         {0, 0, 1},
         {0.5f, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 90, 0},
         Ray({1.0f, 0.0f, -10.0f}, {0, 0, 1}),
         true,
         9.5f,
         {0, 0, -1}},
        {"sphere under a scaled parent",
         true,
         {0, 0, 0},
         {1, 0, 0},
         {2, 2, 2},
         {1, 1, 1},
         {0, 0, 0},
         alongZ,
         true,
         8.0f,
         {0, 0, -1}},
        {"ray grazing past a sphere",
         true,
         {0, 0, 0},
         {1, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({1.01f, 0.0f, -10.0f}, {0, 0, 1}),
         false,
         0,
         {}},
        {"ray starting inside a sphere",
         true,
         {0, 0, 0},
         {1, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         Ray({0, 0, 0.5f}, {0, 0, 1}),
         false,
         0,
         {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Object(std::string(c.name) + " parent", glm::vec3(0.0f));
        parent->GetTransform().SetLocalScale(c.parentScale);
        GameObject* object = Object(c.name, glm::vec3(0.0f), &parent->GetTransform());
        object->GetTransform().SetLocalScale(c.scale);
        object->GetTransform().SetLocalRotation(engine::Euler(c.eulerDegrees));
        if (c.sphere) {
            object->AddComponent<SphereCollider>(c.center, c.size.x);
        } else {
            object->AddComponent<BoxCollider>(c.center, c.size);
        }

        const auto hit = World().Raycast(c.ray);
        ASSERT_EQ(c.hits, hit.has_value());
        if (hit) {
            EXPECT_EQ(object, &hit->GetGameObject());
            EXPECT_NEAR(c.distance, hit->distance, kTolerance);
            ExpectNear(c.ray.GetPoint(c.distance), hit->point);
            ExpectNear(c.normal, hit->normal);
        }
        GetScene().Destroy(parent);
        Step();
    }
}

TEST_F(RaycastTest, NearestHitWinsWhateverTheJoiningOrder) {
    Box("far", {0, 0, 6});
    Box("near", {0, 0, 2});
    Box("aside", {5, 0, 1});
    const Ray ray({0, 0, -1}, {0, 0, 1});
    EXPECT_EQ("near", HitName(ray));
    // The ray starts inside "near" and so sees past it.
    EXPECT_EQ("far", HitName(Ray({0, 0, 2}, {0, 0, 1})));
    EXPECT_EQ("none", HitName(Ray({0, 5, 0}, {0, 0, 1})));
}

TEST_F(RaycastTest, DistanceLimit) {
    Box("box", {0, 0, 5});  // front face 4.5 along the ray
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ("box", HitName(ray, 4.5f));
    EXPECT_EQ("none", HitName(ray, 4.49f));
    EXPECT_EQ("none", HitName(ray, -1.0f));
    EXPECT_EQ("none", HitName(ray, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ("none", HitName(Ray({0, 0, 0}, {0, 0, 0})));
    // A long box is met near its end, well short of its centre's distance.
    GameObject* wall = Object("wall", {0, 10, 20});
    wall->GetTransform().SetLocalScale({1, 1, 30});
    wall->AddComponent<BoxCollider>();
    EXPECT_EQ("wall", HitName(Ray({0, 10, 0}, {0, 0, 1}), 5.5f));
    EXPECT_EQ("none", HitName(Ray({0, 10, 0}, {0, 0, 1}), 4.5f));

    // A hand-filled, unnormalised direction still measures world distance.
    Ray longDirection;
    longDirection.direction = {0.0f, 0.0f, 10.0f};
    const auto hit = World().Raycast(longDirection);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(4.5f, hit->distance, kTolerance);
}

TEST_F(RaycastTest, LayerMaskChoosesWhatTheRaySees) {
    Box("ground", {0, 0, 6})->GetGameObject().SetLayer(0);
    Box("unit", {0, 0, 2})->GetGameObject().SetLayer(8);
    Box("odd layer", {0, 0, 1.0f})->GetGameObject().SetLayer(40);
    const Ray ray({0, 0, -1}, {0, 0, 1});
    EXPECT_EQ("odd layer", HitName(ray));
    EXPECT_EQ("unit", HitName(ray, 100.0f, engine::LayerBit(8)));
    EXPECT_EQ("ground", HitName(ray, 100.0f, engine::LayerBit(0)));
    EXPECT_EQ("unit", HitName(ray, 100.0f, engine::LayerBit(0) | engine::LayerBit(8)));
    EXPECT_EQ("none", HitName(ray, 100.0f, 0u));
}

// The world holds exactly the active and enabled colliders.
TEST_F(RaycastTest, CollidersFollowTheirObjects) {
    GameObject* root = Object("root", {0, 0, 0});
    BoxCollider* box = Object("box", {0, 0, 5}, &root->GetTransform())->AddComponent<BoxCollider>();
    const Ray ray({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ("box", HitName(ray));

    box->SetEnabled(false);
    EXPECT_EQ("none", HitName(ray));
    box->SetEnabled(true);
    EXPECT_EQ("box", HitName(ray));

    root->SetActive(false);
    EXPECT_EQ("none", HitName(ray));
    root->SetActive(true);
    EXPECT_EQ("box", HitName(ray));

    // Added while its object is inactive: joins only when the object is switched on.
    GameObject* hidden = Object("hidden", {0, 0, 2});
    hidden->SetActive(false);
    hidden->AddComponent<SphereCollider>();
    EXPECT_EQ("box", HitName(ray));
    hidden->SetActive(true);
    EXPECT_EQ("hidden", HitName(ray));

    GetScene().Destroy(hidden);
    GetScene().Destroy(box);
    Step();
    EXPECT_EQ("none", HitName(ray));
    EXPECT_TRUE(World().Colliders().empty());
}

// What the board's pick-up does: a hit leads to the component beside the collider, and the global
// entry point reaches the live engine's colliders.
TEST_F(RaycastTest, HitFindsComponentsOnTheColliderObject) {
    GameObject* unit = Object("unit", {0, 0, 3});
    unit->AddComponent<Marker>();
    unit->AddComponent<SphereCollider>();
    Object("decor", {0, 0, 8})->AddComponent<BoxCollider>();

    const auto hit = engine::Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NE(nullptr, hit->GetGameObject().GetComponent<Marker>());
    EXPECT_FALSE(engine::Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1})));
}

}  // namespace
