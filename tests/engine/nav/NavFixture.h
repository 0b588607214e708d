#pragma once
// A flat battlefield (40 x 40 at y = 3) with a baked navigation mesh, and helpers to add walkers.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"
#include "tests/support/EngineFixture.h"

namespace nav_test {

// Not zero, so that code which drops the surface's height is noticed.
inline constexpr float GroundY = 3.0f;

class NavFixture : public test_support::EngineFixture {
protected:
    void SetUp() override { surface = AddGround({}); }

    // A surface with one 40 x 40 quad, baked when its build ends.
    engine::NavMeshSurface* AddGround(std::vector<engine::NavMeshGeometry::Box> obstacles) {
        engine::Scene::BuildScope build(GetScene());
        engine::GameObject* object = GetScene().CreateGameObject("Ground");
        object->GetTransform().SetPosition({0.0f, GroundY, 0.0f});
        auto* ground = object->AddComponent<engine::NavMeshSurface>();
        // Centred on the object, so the transform set above supplies the height.
        ground->ground.push_back({glm::vec3(0.0f), glm::vec2(40.0f, 40.0f)});
        ground->obstacles = std::move(obstacles);
        return ground;
    }

    engine::NavAgent* AddAgent(const std::string& name, glm::vec3 position, float radius = 0.3f,
                               float speed = 4.0f) {
        engine::Scene::BuildScope build(GetScene());
        engine::GameObject* object = GetScene().CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        auto* agent = object->AddComponent<engine::NavAgent>();
        // Set while the build scope is still open, so the agent has its final radius and speed
        // when the build ends.
        agent->SetRadius(radius);
        agent->SetSpeed(speed);
        return agent;
    }

    engine::NavWorld& World() { return engine::NavWorld::Of(engine); }

    // Each agent walks at its pair's other one (0 and 1, 2 and 3, ...) for `frames` frames; returns
    // where they stand then and removes them.
    std::vector<glm::vec3> ChaseInPairs(const std::vector<engine::NavAgent*>& agents, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (std::size_t i = 0; i < agents.size(); ++i) {
                agents[i]->SetDestination(agents[i ^ 1]->GetTransform().Position());
            }
            Step();
        }
        std::vector<glm::vec3> positions;
        for (engine::NavAgent* agent : agents) {
            positions.push_back(agent->GetTransform().Position());
            GetScene().Destroy(&agent->GetGameObject());
        }
        Step();
        return positions;
    }

    static glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
    // Ignores height, so targets can be written with y = 0 although the ground lies at 3.
    static float FlatDistance(glm::vec3 a, glm::vec3 b) { return engine::Distance(Flat(a), Flat(b)); }

    // The ground made by SetUp. Later AddGround calls do not update it, and it must not be used
    // once its object has been destroyed.
    engine::NavMeshSurface* surface = nullptr;
};

}  // namespace nav_test
