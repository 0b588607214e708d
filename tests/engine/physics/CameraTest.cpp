// The camera's maps between screen pixels and the world: worked values in the game's left-handed
// frame, exact round trips for the board drag, the matrices the renderer draws with, and picking.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Camera;

void ExpectNear(glm::vec3 expected, glm::vec3 actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class CameraTest : public test_support::EngineFixture {
protected:
    Camera* MakeCamera(glm::vec3 position, glm::quat rotation, float fieldOfView, glm::ivec2 pixels) {
        engine::GameObject* object = GetScene().CreateGameObject("camera");
        object->GetTransform().SetPositionAndRotation(position, rotation);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(fieldOfView);
        camera->SetPixelSize(pixels);
        return camera;
    }
};

// A 90 degree camera at the origin looking down +z on a square screen: the frustum edge at depth d is
// d away from the axis, so the numbers are easy to check by hand.
TEST_F(CameraTest, WorkedValuesInTheLeftHandedFrame) {
    Camera* camera = MakeCamera({0, 0, 0}, engine::Identity(), 90.0f, {1000, 1000});
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    const std::vector<Case> cases = {
        {{0, 0, 10}, {500, 500, 10}},    // centre
        {{10, 0, 10}, {1000, 500, 10}},  // +x is the right edge
        {{0, 10, 10}, {500, 1000, 10}},  // +y is the top edge
        {{-5, -5, 10}, {250, 250, 10}},  // origin bottom-left
        {{0, 0, -4}, {500, 500, -4}},    // behind: negative depth
    };
    for (const Case& c : cases) {
        ExpectNear(c.screen, camera->WorldToScreenPoint(c.world), 1e-3f);
    }

    // Turned to look down -x from x = 20: the world's +z is now on the screen's right.
    camera->GetTransform().SetPositionAndRotation({20, 0, 0}, engine::LookRotation({-1, 0, 0}));
    ExpectNear({1000, 500, 10}, camera->WorldToScreenPoint({10, 0, 10}), 1e-3f);

    // A wide screen widens the view, not the height.
    camera->SetPixelSize({2000, 1000});
    camera->GetTransform().SetPositionAndRotation({0, 0, 0}, engine::Identity());
    ExpectNear({2000, 500, 10}, camera->WorldToScreenPoint({20, 0, 10}), 1e-3f);
    ExpectNear({1000, 1000, 10}, camera->WorldToScreenPoint({0, 10, 10}), 1e-3f);
}

// The board drag projects a unit to the screen, moves the finger and maps back at the same depth:
// both maps must undo each other for every pose.
TEST_F(CameraTest, ScreenAndWorldMapsAreInverses) {
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        float fieldOfView;
        glm::ivec2 pixels;
    };
    const std::vector<Pose> poses = {
        {{0, 0, 0}, engine::Identity(), 60.0f, {1080, 1920}},
        // The lobby framing: high behind the player's grid, looking down at it.
        {{0, 28.12f, 21.22f},
         engine::LookRotation(glm::vec3(0, -28.12f, -21.22f - 10.0f)),
         40.0f,
         {540, 960}},
        {{-3, 5, 7}, engine::Euler(35, 170, 12), 75.0f, {1920, 1080}},
    };
    for (const Pose& pose : poses) {
        Camera* camera = MakeCamera(pose.position, pose.rotation, pose.fieldOfView, pose.pixels);
        for (float x : {0.0f, 137.5f, 540.0f, static_cast<float>(pose.pixels.x)}) {
            for (float y : {0.0f, 811.25f, static_cast<float>(pose.pixels.y)}) {
                for (float depth : {0.3f, 12.0f, 35.5f, 400.0f}) {
                    const glm::vec3 screen(x, y, depth);
                    const glm::vec3 world = camera->ScreenToWorldPoint(screen);
                    const glm::vec3 back = camera->WorldToScreenPoint(world);
                    ExpectNear(screen, back, 1e-2f);  // a hundredth of a pixel
                    ExpectNear(world, camera->ScreenToWorldPoint(back),
                               1e-3f * std::max(1.0f, depth / 10.0f));
                }
            }
        }
        GetScene().Destroy(&camera->GetGameObject());
        Step();
    }
}

// Many points of one frame go through a projection taken once: it must give the very pixels the
// camera gives point by point, and keep the pose it was taken in after the camera moves on.
TEST_F(CameraTest, AProjectionTakenOnceMapsExactlyAsTheCamera) {
    Camera* camera = MakeCamera({2, 9, -6}, engine::Euler(40, -25, 0), 50.0f, {540, 960});
    const std::vector<glm::vec3> points = {
        {0, 0, 0}, {3.5f, 1.25f, 7}, {-8, 0.5f, 20}, {2, 9, -6}, {0, 0, -30}};
    auto expectSame = [](glm::vec3 expected, glm::vec3 actual) {
        EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof(glm::vec3)));
    };
    const engine::ScreenProjection before = camera->Projection();
    std::vector<glm::vec3> seen;
    for (glm::vec3 point : points) {
        seen.push_back(camera->WorldToScreenPoint(point));
        expectSame(seen.back(), before.WorldToScreenPoint(point));
    }
    camera->GetTransform().SetPositionAndRotation({-1, 4, 3}, engine::Euler(10, 80, 0));
    camera->SetPixelSize({1080, 1920});
    const engine::ScreenProjection after = camera->Projection();
    for (size_t i = 0; i < points.size(); ++i) {
        expectSame(seen[i], before.WorldToScreenPoint(points[i]));
        expectSame(camera->WorldToScreenPoint(points[i]), after.WorldToScreenPoint(points[i]));
    }
}

// The renderer draws with ViewMatrix and ProjectionMatrix: they must put a point on the same pixel
// the camera reports, and give OpenGL's depth range.
TEST_F(CameraTest, MatricesAgreeWithTheScreenMap) {
    Camera* camera = MakeCamera({2, 9, -6}, engine::Euler(40, -25, 0), 50.0f, {540, 960});
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(200.0f);
    const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (glm::vec3 screen : {glm::vec3(10, 20, 0.5f), glm::vec3(270, 480, 50), glm::vec3(530, 900, 200)}) {
        const glm::vec4 clip = viewProjection * glm::vec4(camera->ScreenToWorldPoint(screen), 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_NEAR(screen.x, (ndc.x * 0.5f + 0.5f) * 540.0f, 1e-2f);
        EXPECT_NEAR(screen.y, (ndc.y * 0.5f + 0.5f) * 960.0f, 1e-2f);
        EXPECT_NEAR(screen.z, clip.w, 1e-3f);  // w carries the depth along forward
    }
    auto ndcDepth = [&](float depth) {
        const glm::vec4 clip =
            viewProjection * glm::vec4(camera->ScreenToWorldPoint({100, 100, depth}), 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(-1.0f, ndcDepth(0.5f), 1e-4f);
    EXPECT_NEAR(1.0f, ndcDepth(200.0f), 1e-4f);
    EXPECT_LT(ndcDepth(10.0f), ndcDepth(20.0f));  // deeper is further into the screen
}

// Tapping a box's on-screen position picks it; the ray starts on the near plane.
TEST_F(CameraTest, ScreenPointToRayPicksWhatIsDrawnThere) {
    Camera* camera = MakeCamera({0, 20, -15}, engine::LookRotation({0, -20, 15}), 60.0f, {1080, 1920});
    engine::GameObject* target = GetScene().CreateGameObject("unit");
    target->GetTransform().SetPosition({3, 0.5f, 2});
    target->AddComponent<engine::BoxCollider>();
    engine::GameObject* other = GetScene().CreateGameObject("other");
    other->GetTransform().SetPosition({-3, 0.5f, 2});
    other->AddComponent<engine::BoxCollider>();

    const glm::vec3 onScreen = camera->WorldToScreenPoint({3, 0.5f, 2});
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(onScreen));
    EXPECT_NEAR(camera->NearClipPlane(), camera->WorldToScreenPoint(ray.origin).z, 1e-4f);
    ExpectNear(
        camera->ScreenToWorldPoint({onScreen.x, onScreen.y, 25.0f}),
        ray.GetPoint(glm::length(camera->ScreenToWorldPoint({onScreen.x, onScreen.y, 25.0f}) - ray.origin)),
        1e-3f);

    const auto hit = engine::PhysicsWorld::Of(engine).Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(target, &hit->GetGameObject());
    EXPECT_FALSE(engine::PhysicsWorld::Of(engine).Raycast(camera->ScreenPointToRay(glm::vec2(5, 1900))));
}

TEST_F(CameraTest, PixelSizeFollowsTheEngineUntilSet) {
    Camera* camera = GetScene().CreateGameObject("camera")->AddComponent<Camera>();
    engine.SetScreenSize({720, 1280});
    EXPECT_EQ(glm::ivec2(720, 1280), camera->PixelSize());
    camera->SetPixelSize({100, 50});
    EXPECT_EQ(2.0f, camera->Aspect());
    camera->ClearPixelSize();
    // A minimised window reports nothing; the maps stay finite.
    engine.SetScreenSize({0, 0});
    const glm::vec3 screen = camera->WorldToScreenPoint({1, 1, 5});
    const glm::vec3 onPlane = camera->WorldToScreenPoint({1, 1, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(screen[i]));
        EXPECT_TRUE(std::isfinite(onPlane[i]));
        EXPECT_TRUE(std::isfinite(camera->ScreenToWorldPoint({0, 0, 5})[i]));
    }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraMarkedMain) {
    GetScene().CreateGameObject("ui camera")->AddComponent<Camera>();
    EXPECT_EQ(nullptr, Camera::Main());  // a camera is main only when marked
    Camera* first = GetScene().CreateGameObject("main")->AddComponent<Camera>();
    Camera* second = GetScene().CreateGameObject("backup")->AddComponent<Camera>();
    first->SetMain(true);
    second->SetMain(true);
    EXPECT_EQ(first, Camera::Main());
    first->SetEnabled(false);
    EXPECT_EQ(second, Camera::Main());
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, Camera::Main(GetScene()));
    // Enabled again in the other order: the first created still comes first.
    second->GetGameObject().SetActive(true);
    first->SetEnabled(true);
    EXPECT_EQ(first, Camera::Main());
    GetScene().Destroy(&first->GetGameObject());
    Step();
    EXPECT_EQ(second, Camera::Main());
}

}  // namespace
