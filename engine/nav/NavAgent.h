#pragma once
// A navigation agent: walks its object over the baked mesh toward a destination, steered by the
// scene's crowd (avoiding and pushing other agents), and writes the pose back to the Transform.
//
// While enabled it takes part in the crowd, placed where its object stands (snapped to the mesh);
// disabled, it leaves the crowd and forgets its destination. Moving the Transform from outside
// teleports the agent there. Movement runs on game time in the navigation phase.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

struct dtCrowdAgent;

namespace engine {

class NavWorld;

// How hard an agent works to avoid others ahead of time (collisions are resolved whatever it is).
enum class NavAvoidance { None, Low, Medium, High };

class NavAgent final : public Component {
public:
    // Asks for a path to the point nearest `destination` on the mesh. Stored even while stopped, to be
    // walked once released. False when the agent is not on a mesh or no mesh lies near the point.
    bool SetDestination(const glm::vec3& destination);
    // Forgets the destination; the agent coasts to a halt.
    void ResetPath();
    bool HasDestination() const { return _hasDestination; }
    // The point on the mesh it is walking to.
    glm::vec3 Destination() const { return _destination; }

    // A stopped agent halts at once and keeps its destination for when it is released.
    bool IsStopped() const { return _stopped; }
    void SetIsStopped(bool stopped) { _stopped = stopped; }

    // It halts once the remaining path is this short (braking so it does not run past).
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    // World units per second.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    // Degrees per second, turning the object toward the direction it walks.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // World units per second squared, for starting and braking.
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    NavAvoidance ObstacleAvoidance() const { return _avoidance; }
    void SetObstacleAvoidance(NavAvoidance avoidance);
    // Whether the agent turns its object (off: it only moves it).
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // Path length still to walk: the straight distance while the path is being found, 0 without a
    // destination.
    float RemainingDistance() const { return _remainingDistance; }
    // World units per second, as of the last navigation step.
    glm::vec3 Velocity() const { return _velocity; }
    // Standing on the mesh, in the crowd.
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }

    // Teleports to the point nearest `position` on the mesh, dropping nothing but the current motion.
    bool Warp(const glm::vec3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    NavWorld* _world = nullptr;
    int _crowdIndex = -1;
    dtCrowdAgent* _crowdAgent = nullptr;  // the crowd's record of it, while in the crowd
    // At rest and left out of the crowd's own steps: the crowd still sees it as an obstacle, but
    // neither moves nor steers it until it walks again or a walker comes close enough to push it.
    bool _parked = false;
    // What it was asked when it parked; while nothing changes it needs no steering.
    bool _parkedStopped = false;
    bool _parkedWithDestination = false;
    bool _placeWarned = false;
    bool _paramsDirty = false;

    glm::vec3 _requested{0.0f};    // as asked, snapped again after a new bake
    glm::vec3 _destination{0.0f};  // on the mesh
    std::uint64_t _destinationRef = 0;
    std::uint32_t _destinationMesh = 0;  // bake the reference belongs to
    bool _hasDestination = false;
    bool _destinationDirty = false;
    bool _stopped = false;

    float _stoppingDistance = 0.0f;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    NavAvoidance _avoidance = NavAvoidance::Medium;
    bool _updateRotation = true;

    float _remainingDistance = 0.0f;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _lastWritten{0.0f};
};

}  // namespace engine
