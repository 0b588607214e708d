#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

// Non-finite values from a broken caller are ignored rather than fed to the crowd.
bool Set(float& field, float value, float minimum) {
    if (!std::isfinite(value)) {
        return false;
    }
    field = std::max(value, minimum);
    return true;
}

}  // namespace

void NavAgent::OnEnable() {
    NavWorld::Of(GetEngine()).Register(*this);
}

void NavAgent::OnDisable() {
    if (_world != nullptr) {
        _world->Unregister(*this);
    }
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    if (!std::isfinite(destination.x + destination.y + destination.z)) {
        return false;
    }
    // Walkers aim at their target every frame; a target that stands still asks for nothing new.
    if (_hasDestination && destination == _requested && _world != nullptr && _world->HasNavMesh() &&
        _destinationMesh == _world->MeshVersion()) {
        return IsOnNavMesh();
    }
    _requested = destination;
    _hasDestination = true;
    _destinationDirty = true;
    _destinationMesh = 0;
    if (_world == nullptr || !_world->HasNavMesh()) {
        return false;  // walked once a mesh is baked, if the agent is enabled by then
    }
    return _world->SnapDestination(*this) && IsOnNavMesh();
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _destinationDirty = false;
    _remainingDistance = 0.0f;
}

void NavAgent::SetStoppingDistance(float distance) {
    Set(_stoppingDistance, distance, 0.0f);
}

void NavAgent::SetSpeed(float speed) {
    _paramsDirty |= Set(_speed, speed, 0.0f);
}

void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    Set(_angularSpeed, degreesPerSecond, 0.0f);
}

void NavAgent::SetAcceleration(float acceleration) {
    _paramsDirty |= Set(_acceleration, acceleration, 0.0f);
}

void NavAgent::SetRadius(float radius) {
    _paramsDirty |= Set(_radius, radius, 0.01f);
}

void NavAgent::SetHeight(float height) {
    _paramsDirty |= Set(_height, height, 0.01f);
}

void NavAgent::SetObstacleAvoidance(NavAvoidance avoidance) {
    _avoidance = avoidance;
    _paramsDirty = true;
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (_world == nullptr || !_world->HasNavMesh()) {
        return false;
    }
    return _world->Place(*this, position);
}

}  // namespace engine
