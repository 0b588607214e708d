#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavPolygonGrid.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
// Closer than this to where it should stop, an agent counts as arrived.
constexpr float kArrivalTolerance = 0.01f;
// A destination that moved less than this is slid along the current path instead of planned anew,
// so agents chasing a walking target every frame stay cheap.
constexpr float kSlideDistance = 1.0f;
// Where an agent or a destination may be snapped from, around the point asked for.
constexpr glm::vec3 kPlaceExtents{2.0f, 4.0f, 2.0f};
constexpr glm::vec3 kDestinationExtents{4.0f, 6.0f, 4.0f};
// The transform was moved from outside when it left the written pose by more than this (squared).
constexpr float kMovedSqr = 1e-8f;
// The smallest share of the crowd's own end-of-path slow-down that is made up for.
constexpr float kMinSlowScale = 0.01f;
// Slower than this, an agent does not turn.
constexpr float kTurnSpeed = 0.05f;
// A walker may be pushed further than its own stride in one step; a resting agent this much beyond
// touching range of every walker (after their strides) is surely not touched in that step.
constexpr float kContactSlack = 0.25f;
// A resting agent this much beyond every stepping agent's neighbour range cannot be found as a
// neighbour by any of them.
constexpr float kRangeSlack = 0.05f;
// The most agents one neighbour search of the crowd collects before it stops looking.
constexpr int kCrowdSearchLimit = 32;

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

void Zero(float* v) {
    v[0] = v[1] = v[2] = 0.0f;
}

unsigned char AvoidanceIndex(NavAvoidance avoidance) {
    switch (avoidance) {
        case NavAvoidance::Low:
            return 0;
        case NavAvoidance::High:
            return 2;
        default:
            return 1;
    }
}

dtCrowdAgentParams MakeParams(const NavAgent& agent, const NavCrowdSettings& crowd, float speed, float radius,
                              float height, float acceleration, NavAvoidance avoidance) {
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    // Far enough to see the widest neighbour before touching it.
    params.collisionQueryRange = std::max(radius * 12.0f, radius + crowd.maxAgentRadius + 1.0f);
    params.pathOptimizationRange = std::max(radius * 30.0f, 5.0f);
    params.separationWeight = 2.0f;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoidance != NavAvoidance::None) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = AvoidanceIndex(avoidance);
    params.queryFilterType = 0;
    params.userData = const_cast<NavAgent*>(&agent);
    return params;
}

void SetAvoidanceLevels(dtCrowd& crowd) {
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    const unsigned char levels[3][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};  // divisions, rings, depth
    for (int i = 0; i < 3; ++i) {
        params.adaptiveDivs = levels[i][0];
        params.adaptiveRings = levels[i][1];
        params.adaptiveDepth = levels[i][2];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

std::string AgentName(const NavAgent& agent) {
    return "'" + agent.GetGameObject().Name() + "'";
}

}  // namespace

void NavWorld::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

void NavWorld::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavWorld::NavWorld(Engine& engine, NavCrowdSettings settings) : _engine(engine), _crowdSettings(settings) {
    _crowdSettings.maxAgents = std::max(1, _crowdSettings.maxAgents);
    if (!(_crowdSettings.maxAgentRadius > 0.0f)) {
        _crowdSettings.maxAgentRadius = 2.0f;
    }
    // Only agents in the crowd are sorted into these, so they never hold more than it does.
    const auto capacity = static_cast<std::size_t>(_crowdSettings.maxAgents);
    for (std::vector<float>* column : {&_walkerX, &_walkerZ, &_walkerContact, &_walkerRange}) {
        column->resize(capacity);
    }
    _resting.resize(capacity);
    _woken.reserve(capacity);
    _outOfReach.reserve(capacity);
}

NavWorld::~NavWorld() {
    if (_installed) {
        _engine.RemoveSystem(this);
    }
    for (NavAgent* agent : _agents) {
        agent->_world = nullptr;
        agent->_crowdIndex = -1;
        agent->_crowdAgent = nullptr;
        agent->_parked = false;
    }
    for (NavMeshSurface* surface : _surfaces) {
        surface->_world = nullptr;
    }
    _crowd.reset();
    _query.reset();
    _mesh.reset();
}

NavWorld& NavWorld::Of(Engine& engine) {
    if (NavWorld* existing = engine.GetService<NavWorld>()) {
        return *existing;
    }
    NavWorld& world = engine.AddService(std::make_unique<NavWorld>(engine));
    world._installed = true;
    engine.AddSystem(FramePhase::Navigation, &world);
    return world;
}

std::vector<float> NavWorld::BakeInput(const NavMeshGeometry& geometry, const NavBakeSettings& settings) {
    std::vector<float> input = geometry.Vertices();
    input.reserve(input.size() + geometry.Indices().size() + geometry.Boxes().size() * 10 + 8);
    for (int index : geometry.Indices()) {
        input.push_back(static_cast<float>(index));
    }
    for (const auto& box : geometry.Boxes()) {
        input.insert(input.end(),
                     {box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z,
                      box.rotation.w, box.rotation.x, box.rotation.y, box.rotation.z});
    }
    input.insert(input.end(),
                 {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight,
                  settings.maxClimb, settings.maxSlopeDegrees, static_cast<float>(settings.maxCells),
                  static_cast<float>(geometry.Vertices().size())});
    return input;
}

bool NavWorld::Bake(const NavMeshGeometry& geometry, const NavBakeSettings& settings) {
    std::vector<float> input = BakeInput(geometry, settings);
    NavMeshPtr mesh;
    int polygonCount = 0;
    if (_spareMesh && input == _spareInput) {
        mesh = std::move(_spareMesh);
        polygonCount = _sparePolygonCount;
        _spareInput.clear();
    } else {
        NavMeshCache* cache = _engine.GetService<NavMeshCache>();
        NavMeshBuilder::Result result;
        if (cache != nullptr) {
            result = cache->Find(input);
        }
        if (!result.mesh) {
            result = NavMeshBuilder::Build(geometry, settings);
            ++_recastBakeCount;
            if (!result.mesh) {
                _lastBakeError = result.error;
                Log::Error(result.error);
                return false;
            }
            if (cache != nullptr) {
                cache->Keep(input, *result.mesh, result.polygonCount);
            }
        }
        mesh = std::move(result.mesh);
        polygonCount = result.polygonCount;
    }
    for (NavAgent* agent : _agents) {
        agent->_crowdIndex = -1;
        agent->_crowdAgent = nullptr;
        agent->_parked = false;
    }
    _ahead.clear();
    _aheadTaken = 0;
    _crowd.reset();
    _query.reset();
    _polygonGrid.reset();
    _mesh = std::move(mesh);
    _meshInput = std::move(input);
    _polygonCount = polygonCount;
    _lastBakeError.clear();
    ++_meshVersion;

    _query.reset(dtAllocNavMeshQuery());
    _crowd.reset(dtAllocCrowd());
    if (!_query || dtStatusFailed(_query->init(_mesh.get(), kQueryNodes)) || !_crowd ||
        !_crowd->init(_crowdSettings.maxAgents, _crowdSettings.maxAgentRadius, _mesh.get())) {
        _lastBakeError = "navigation could not set up its queries or crowd";
        Log::Error(_lastBakeError);
        Clear();
        return false;
    }
    SetAvoidanceLevels(*_crowd);
    _polygonGrid = NavPolygonGrid::Of(*_mesh);
    for (NavAgent* agent : _agents) {
        agent->_placeWarned = false;
        Place(*agent, agent->GetTransform().Position());
    }
    return true;
}

bool NavWorld::BakeSurfaces() {
    if (_surfaces.empty()) {
        Clear();
        return false;
    }
    NavMeshGeometry geometry;
    for (NavMeshSurface* surface : _surfaces) {
        surface->AppendGeometry(geometry);
    }
    for (NavMeshObstacle* obstacle : _engine.GetScene().FindObjectsOfType<NavMeshObstacle>()) {
        if (obstacle->IsEnabled()) {
            geometry.AddBox(obstacle->WorldBox());
        }
    }
    if (!Bake(geometry, _surfaces.front()->settings)) {
        Log::Error("Navigation mesh of '" + _surfaces.front()->GetGameObject().Name() + "' was not baked");
        return false;
    }
    return true;
}

void NavWorld::Clear() {
    for (NavAgent* agent : _agents) {
        agent->_crowdIndex = -1;
        agent->_crowdAgent = nullptr;
        agent->_parked = false;
        agent->_velocity = glm::vec3(0.0f);
    }
    _ahead.clear();
    _aheadTaken = 0;
    _crowd.reset();
    _query.reset();
    _polygonGrid.reset();
    if (_mesh) {
        ++_meshVersion;
        _spareMesh = std::move(_mesh);
        _spareInput = std::move(_meshInput);
        _sparePolygonCount = _polygonCount;
    }
    _mesh.reset();
    _meshInput.clear();
    _polygonCount = 0;
}

std::optional<glm::vec3> NavWorld::SamplePosition(const glm::vec3& position,
                                                  const glm::vec3& halfExtents) const {
    glm::vec3 onMesh;
    std::uint64_t ref = 0;
    if (!Snap(position, halfExtents, onMesh, ref)) {
        return std::nullopt;
    }
    return onMesh;
}

int NavWorld::CrowdAgentCount() const {
    return static_cast<int>(
        std::count_if(_agents.begin(), _agents.end(), [](const NavAgent* a) { return a->_crowdIndex >= 0; }));
}

bool NavWorld::Snap(const glm::vec3& position, const glm::vec3& halfExtents, glm::vec3& onMesh,
                    std::uint64_t& ref) const {
    if (!_query || !_crowd || !std::isfinite(position.x + position.y + position.z)) {
        return false;
    }
    const float center[3] = {position.x, position.y, position.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const dtQueryFilter* filter = _crowd->getFilter(0);
    // Points asked for are mostly on the mesh already (where another agent stands): the polygon
    // under them is found without testing every polygon in the box.
    if (halfExtents.x > NarrowHalfWidth && halfExtents.z > NarrowHalfWidth) {
        const float narrow[3] = {NarrowHalfWidth, halfExtents.y, NarrowHalfWidth};
        NearestPolyQuery near(*_query, center);
        const bool searched = (_polygonGrid && _polygonGrid->Search(center, halfExtents.y, *filter, near)) ||
                              dtStatusSucceed(_query->queryPolygons(center, narrow, filter, &near));
        if (searched && near.Ref() != 0 && near.DistanceSqr() <= NarrowAcceptSqr) {
            onMesh = ToVec(near.Nearest());
            ref = near.Ref();
            return true;
        }
    }
    float nearest[3];
    dtPolyRef poly = 0;
    if (dtStatusFailed(_query->findNearestPoly(center, extents, filter, &poly, nearest)) || poly == 0) {
        return false;
    }
    onMesh = ToVec(nearest);
    ref = poly;
    return true;
}

bool NavWorld::SnapDestination(NavAgent& agent) {
    glm::vec3 onMesh;
    std::uint64_t ref = 0;
    if (!Snap(agent._requested, kDestinationExtents, onMesh, ref)) {
        agent._hasDestination = false;
        agent._destinationDirty = false;
        agent._remainingDistance = 0.0f;
        return false;
    }
    agent._destination = onMesh;
    agent._destinationRef = ref;
    agent._destinationMesh = _meshVersion;
    agent._destinationDirty = true;
    return true;
}

void NavWorld::Register(NavAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) {
        _agents.push_back(&agent);
    }
    agent._world = this;
    agent._placeWarned = false;
    if (_crowd) {
        Place(agent, agent.GetTransform().Position());
    }
}

void NavWorld::Unregister(NavAgent& agent) {
    Remove(agent);
    std::erase(_agents, &agent);
    agent._world = nullptr;
    agent._hasDestination = false;
    agent._destinationDirty = false;
    agent._remainingDistance = 0.0f;
}

void NavWorld::RegisterSurface(NavMeshSurface& surface) {
    if (std::find(_surfaces.begin(), _surfaces.end(), &surface) == _surfaces.end()) {
        _surfaces.push_back(&surface);
    }
    surface._world = this;
}

void NavWorld::UnregisterSurface(NavMeshSurface& surface) {
    std::erase(_surfaces, &surface);
    surface._world = nullptr;
}

void NavWorld::PlaceAhead(const std::vector<NavAgent*>& agents) {
    DropAhead();
    if (!_crowd ||
        std::any_of(_agents.begin(), _agents.end(), [](const NavAgent* a) { return a->_crowdIndex >= 0; })) {
        return;
    }
    _ahead.reserve(agents.size());
    for (NavAgent* agent : agents) {
        if (agent == nullptr || agent->IsEnabled()) {
            break;
        }
        // As Place does when the agent is enabled, into the same empty places in the same order.
        const glm::vec3 from = agent->GetTransform().Position();
        glm::vec3 onMesh;
        std::uint64_t ref = 0;
        if (!Snap(from, kPlaceExtents, onMesh, ref)) {
            break;
        }
        const dtCrowdAgentParams params = MakeParams(*agent, _crowdSettings, agent->_speed, agent->_radius,
                                                     agent->_height, agent->_acceleration, agent->_avoidance);
        const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
        const int index = _crowd->addAgent(pos, &params);
        if (index < 0) {
            break;
        }
        _ahead.push_back({agent, from, onMesh, index, _meshVersion, agent->_speed, agent->_radius,
                          agent->_height, agent->_acceleration, agent->_avoidance});
    }
}

bool NavWorld::PlacedAheadHolds() const {
    for (std::size_t i = _aheadTaken; i < _ahead.size(); ++i) {
        const Ahead& ahead = _ahead[i];
        const NavAgent* agent = ahead.agent.Get();
        if (agent == nullptr || agent->IsEnabled() || !agent->GetGameObject().ActiveInHierarchy() ||
            agent->GetTransform().Position() != ahead.from || ahead.mesh != _meshVersion) {
            return false;
        }
    }
    return true;
}

bool NavWorld::TakeAhead(NavAgent& agent, const glm::vec3& position) {
    if (_aheadTaken >= _ahead.size() || !_crowd) {
        return false;
    }
    const Ahead& ahead = _ahead[_aheadTaken];
    if (ahead.agent.Get() != &agent || ahead.from != position || ahead.mesh != _meshVersion ||
        ahead.speed != agent._speed || ahead.radius != agent._radius || ahead.height != agent._height ||
        ahead.acceleration != agent._acceleration || ahead.avoidance != agent._avoidance) {
        return false;
    }
    ++_aheadTaken;
    agent._placeWarned = false;
    agent._crowdIndex = ahead.index;
    agent._crowdAgent = _crowd->getEditableAgent(ahead.index);
    agent._parked = false;
    agent._paramsDirty = false;
    agent._destinationDirty = agent._hasDestination;
    agent.GetTransform().SetPosition(ahead.onMesh);
    agent._lastWritten = agent.GetTransform().Position();
    if (_aheadTaken == _ahead.size()) {
        _ahead.clear();
        _aheadTaken = 0;
    }
    return true;
}

void NavWorld::DropAhead() {
    if (_crowd) {
        for (std::size_t i = _aheadTaken; i < _ahead.size(); ++i) {
            _crowd->removeAgent(_ahead[i].index);
        }
    }
    _ahead.clear();
    _aheadTaken = 0;
}

bool NavWorld::Place(NavAgent& agent, const glm::vec3& position) {
    Remove(agent);
    if (TakeAhead(agent, position)) {
        return true;
    }
    // Every other placement finds the crowd as it would be without the agents placed ahead.
    DropAhead();
    glm::vec3 onMesh;
    std::uint64_t ref = 0;
    if (!Snap(position, kPlaceExtents, onMesh, ref)) {
        if (_crowd && !agent._placeWarned) {
            agent._placeWarned = true;
            Log::Warning("NavAgent on " + AgentName(agent) +
                         " is not near the navigation mesh; it stays put");
        }
        return false;
    }
    const dtCrowdAgentParams params = MakeParams(agent, _crowdSettings, agent._speed, agent._radius,
                                                 agent._height, agent._acceleration, agent._avoidance);
    const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
    const int index = _crowd->addAgent(pos, &params);
    if (index < 0) {
        if (!agent._placeWarned) {
            agent._placeWarned = true;
            Log::Warning("NavAgent on " + AgentName(agent) + " finds the crowd full (" +
                         std::to_string(_crowdSettings.maxAgents) + " agents); it stays put");
        }
        return false;
    }
    agent._placeWarned = false;
    agent._crowdIndex = index;
    agent._crowdAgent = _crowd->getEditableAgent(index);
    agent._parked = false;
    agent._paramsDirty = false;
    agent._destinationDirty = agent._hasDestination;
    agent.GetTransform().SetPosition(onMesh);
    agent._lastWritten = agent.GetTransform().Position();
    return true;
}

void NavWorld::Remove(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && _crowd) {
        _crowd->removeAgent(agent._crowdIndex);
    }
    agent._crowdIndex = -1;
    agent._crowdAgent = nullptr;
    agent._parked = false;
    agent._velocity = glm::vec3(0.0f);
}

void NavWorld::PushParameters(NavAgent& agent) {
    agent._paramsDirty = false;
    const dtCrowdAgentParams params = MakeParams(agent, _crowdSettings, agent._speed, agent._radius,
                                                 agent._height, agent._acceleration, agent._avoidance);
    _crowd->updateAgentParameters(agent._crowdIndex, &params);
}

void NavWorld::Halt(NavAgent& agent) {
    dtCrowdAgent* ag = agent._crowdAgent;
    if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
        _crowd->resetMoveTarget(agent._crowdIndex);
    }
    Zero(ag->vel);
    Zero(ag->nvel);
    Zero(ag->dvel);
    // Avoidance would still sidestep with the last walking speed.
    ag->desiredSpeed = 0.0f;
    ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
}

void NavWorld::Steer(NavAgent& agent) {
    if (SqrDistance(agent.GetTransform().Position(), agent._lastWritten) > kMovedSqr) {
        if (!Place(agent, agent.GetTransform().Position())) {
            return;
        }
    }
    if (agent._paramsDirty) {
        PushParameters(agent);
    }
    const int index = agent._crowdIndex;
    dtCrowdAgent* ag = agent._crowdAgent;
    if (agent._hasDestination && agent._destinationMesh != _meshVersion) {
        SnapDestination(agent);
    }
    if (agent._stopped) {
        Halt(agent);
        if (agent._hasDestination) {
            agent._remainingDistance = Distance(ToVec(ag->npos), agent._destination);
        }
        return;
    }
    if (!agent._hasDestination) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
            _crowd->resetMoveTarget(index);
        }
        // Coasting to a halt: with no speed wanted, avoidance would only sample standing still.
        ag->desiredSpeed = 0.0f;
        ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        agent._remainingDistance = 0.0f;
        return;
    }

    const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    const float remaining = (agent._destinationDirty || !valid)
                                ? Distance(ToVec(ag->npos), agent._destination)
                                : agent._remainingDistance;
    agent._remainingDistance = remaining;
    if (remaining <= agent._stoppingDistance + kArrivalTolerance) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
            _crowd->resetMoveTarget(index);
        }
        ag->desiredSpeed = 0.0f;
        ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        agent._destinationDirty = false;
        return;
    }

    // A destination is only asked for again when it moves, so a failed path is retried here.
    if (agent._destinationDirty || ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        const float target[3] = {agent._destination.x, agent._destination.y, agent._destination.z};
        bool slid = false;
        if (valid && ag->corridor.getPathCount() > 0 &&
            Distance(ToVec(ag->corridor.getTarget()), agent._destination) < kSlideDistance &&
            ag->corridor.moveTargetPosition(target, _query.get(), _crowd->getFilter(0)) &&
            SqrDistance(ToVec(ag->corridor.getTarget()), agent._destination) < 1e-6f) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            slid = true;
        }
        if (!slid) {
            _crowd->requestMoveTarget(index, static_cast<dtPolyRef>(agent._destinationRef), target);
        }
        agent._destinationDirty = false;
    }
    // Brake so the agent comes to rest at its stopping distance instead of running past it.
    const float braking =
        std::sqrt(2.0f * agent._acceleration * std::max(0.0f, remaining - agent._stoppingDistance));
    const float desired = std::min(agent._speed, braking);
    // The crowd slows agents down on its own within two radii of the path's end, which would make
    // wide vehicles crawl the last metres; the braking above already stops them, so that slow-down is
    // undone. On that final approach avoidance is off too: sampling around so small a velocity makes
    // the agent circle its goal. Collisions are still resolved.
    const float slowRadius = ag->params.radius * 2.0f;
    float toGoal = slowRadius;
    if (ag->ncorners == 0) {
        toGoal = Distance(Flat(ToVec(ag->npos)), Flat(agent._destination));
    } else if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
        toGoal = Distance(Flat(ToVec(ag->npos)), Flat(ToVec(&ag->cornerVerts[(ag->ncorners - 1) * 3])));
    }
    const float scale = std::clamp(toGoal / slowRadius, kMinSlowScale, 1.0f);
    ag->params.maxSpeed = desired / scale;
    const bool avoid = agent._avoidance != NavAvoidance::None && scale >= 1.0f;
    // The visibility shortcut (a ray cast each step) can only straighten a path that bends: while
    // the way ahead is one straight leg to the end it is left out.
    const bool straight = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
    unsigned char flags = ag->params.updateFlags;
    flags = avoid ? (flags | DT_CROWD_OBSTACLE_AVOIDANCE) : (flags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
    flags = straight ? (flags & ~DT_CROWD_OPTIMIZE_VIS) : (flags | DT_CROWD_OPTIMIZE_VIS);
    ag->params.updateFlags = flags;
}

void NavWorld::WriteBack(NavAgent& agent, float deltaTime) {
    const dtCrowdAgent* ag = agent._crowdAgent;
    const glm::vec3 position = ToVec(ag->npos);
    Transform& transform = agent.GetTransform();
    transform.SetPosition(position);
    agent._lastWritten = transform.Position();
    agent._velocity = ToVec(ag->vel);

    const glm::vec3 flat(agent._velocity.x, 0.0f, agent._velocity.z);
    if (agent._updateRotation && glm::length(flat) > kTurnSpeed) {
        transform.SetRotation(
            RotateTowards(transform.Rotation(), LookRotation(flat, kUp), agent._angularSpeed * deltaTime));
    }

    if (!agent._hasDestination) {
        agent._remainingDistance = 0.0f;
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0) {
        float length = 0.0f;
        glm::vec3 from = position;
        bool reachesEnd = false;
        for (int i = 0; i < ag->ncorners; ++i) {
            const glm::vec3 corner = ToVec(&ag->cornerVerts[i * 3]);
            length += Distance(from, corner);
            from = corner;
            reachesEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
        }
        if (!reachesEnd) {
            length += Distance(from, agent._destination);
        }
        agent._remainingDistance = length;
    } else {
        agent._remainingDistance = Distance(position, agent._destination);
    }
}

bool NavWorld::AtRest(const NavAgent& agent) {
    const dtCrowdAgent* ag = agent._crowdAgent;
    return ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->vel[0] == 0.0f && ag->vel[1] == 0.0f &&
           ag->vel[2] == 0.0f;
}

void NavWorld::Park(NavAgent& agent, bool parked) {
    if (parked) {
        agent._parkedStopped = agent._stopped;
        agent._parkedWithDestination = agent._hasDestination;
    }
    if (agent._parked == parked) {
        return;
    }
    agent._parked = parked;
    dtCrowdAgent* ag = agent._crowdAgent;
    // The crowd steps only walking agents, yet finds every agent as a neighbour: a parked one is
    // avoided and pushed against like any other, it just is not moved.
    ag->state = parked ? DT_CROWDAGENT_STATE_INVALID : DT_CROWDAGENT_STATE_WALKING;
    if (parked) {
        // What the crowd's own step does to an agent without a target.
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
        ag->partial = false;
        ag->nneis = 0;
        agent._velocity = glm::vec3(0.0f);
    }
}

void NavWorld::Update(float deltaTime) {
    if (!_crowd || !(deltaTime > 0.0f)) {
        return;
    }
    // Agents standing still are left out of the crowd's step (its corridor moves, height queries,
    // neighbour searches and avoidance) unless a walker comes near enough to push them this step.
    std::size_t walkers = 0;
    std::size_t resting = 0;
    int inCrowd = 0;
    float widest = 0.0f;
    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex < 0) {
            continue;
        }
        // A parked agent asked nothing new since is left as it is (and still at rest).
        const bool unchanged =
            agent->_parked && !agent->_paramsDirty && !agent->_destinationDirty &&
            agent->_stopped == agent->_parkedStopped &&
            agent->_hasDestination == agent->_parkedWithDestination &&
            SqrDistance(agent->GetTransform().Position(), agent->_lastWritten) <= kMovedSqr;
        if (!unchanged) {
            Steer(*agent);
            if (agent->_crowdIndex < 0) {
                continue;
            }
        }
        ++inCrowd;
        widest = std::max(widest, agent->_radius);
        if (unchanged || AtRest(*agent)) {
            _resting[resting++] = agent;
            continue;
        }
        Park(*agent, false);
        const dtCrowdAgent* ag = agent->_crowdAgent;
        const float range = ag->params.collisionQueryRange + kRangeSlack;
        _walkerX[walkers] = ag->npos[0];
        _walkerZ[walkers] = ag->npos[2];
        _walkerContact[walkers] = agent->_radius + 2.0f * agent->_speed * deltaTime + kContactSlack;
        _walkerRange[walkers] = range * range;
        ++walkers;
    }

    // A parked agent is only ever read by the step as a neighbour of an agent the step moves. One
    // beyond the neighbour range of every such agent is taken out of the step altogether (out of its
    // neighbour grid and its passes over the agents) and put back right after: the step finds the
    // same neighbours in the same order without it. That holds while no search is cut short by its
    // limit and every agent fits the grid's cells, as the crowd was sized for.
    _outOfReach.clear();
    _woken.clear();
    for (std::size_t r = 0; r < resting; ++r) {
        NavAgent* agent = _resting[r];
        const float x = agent->_crowdAgent->npos[0];
        const float z = agent->_crowdAgent->npos[2];
        const float radius = agent->_radius;
        int near = 0;
        int seen = 0;
        for (std::size_t i = 0; i < walkers; ++i) {
            const float dx = _walkerX[i] - x;
            const float dz = _walkerZ[i] - z;
            const float distanceSqr = dx * dx + dz * dz;
            const float reach = _walkerContact[i] + radius;
            near |= distanceSqr < reach * reach ? 1 : 0;
            seen |= distanceSqr <= _walkerRange[i] ? 1 : 0;
        }
        Park(*agent, near == 0);
        if (near != 0) {
            const float range = agent->_crowdAgent->params.collisionQueryRange + kRangeSlack;
            _woken.emplace_back(x, z, range * range);
        } else if (seen == 0) {
            _outOfReach.push_back(agent->_crowdAgent);
        }
    }
    if (walkers == 0) {
        return;
    }
    if (widest > _crowdSettings.maxAgentRadius || inCrowd > kCrowdSearchLimit) {
        _outOfReach.clear();
    }
    // Pushed agents step too, and see their own neighbours.
    std::erase_if(_outOfReach, [this](const dtCrowdAgent* ag) {
        return std::any_of(_woken.begin(), _woken.end(), [ag](const glm::vec3& w) {
            const float dx = w.x - ag->npos[0];
            const float dz = w.y - ag->npos[2];
            return dx * dx + dz * dz <= w.z;
        });
    });
    // The crowd steps only with the agents it was told of.
    DropAhead();
    for (dtCrowdAgent* ag : _outOfReach) {
        ag->active = false;
    }
    _crowd->update(deltaTime, nullptr);
    for (dtCrowdAgent* ag : _outOfReach) {
        ag->active = true;
    }
    for (NavAgent* agent : _agents) {
        if (agent->_crowdIndex >= 0 && !agent->_parked) {
            WriteBack(*agent, deltaTime);
        }
    }
}

void NavWorld::Tick(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::Navigation) {
        Update(engine.GetTime().FrameTime());
    }
}

}  // namespace engine
