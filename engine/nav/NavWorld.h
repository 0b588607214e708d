#pragma once
// The scene's navigation: the baked mesh, queries on it, and the one crowd that steers every enabled
// NavAgent, stepped once per frame in the navigation phase with the frame's game time (a time scale
// of 0 freezes every agent). Agents at rest sit out the crowd's step as obstacles the walkers still
// avoid and push, and drop out of it altogether while no walker's neighbour range reaches them; with
// nobody walking the step is skipped. A reload of the same battlefield reuses the last mesh; across
// runs a mesh is kept only through a NavMeshCache installed as an engine service.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/IFrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"

class dtCrowd;
struct dtCrowdAgent;
class dtNavMeshQuery;

namespace engine {

class Engine;
class NavAgent;
class NavMeshSurface;
class NavPolygonGrid;

struct NavCrowdSettings {
    int maxAgents = 64;
    // The widest agent expected: sizes the crowd's neighbour grid and its placement search.
    float maxAgentRadius = 2.0f;
};

class NavWorld final : public IFrameSystem {
public:
    explicit NavWorld(Engine& engine, NavCrowdSettings settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The engine's navigation, installed on first use as a service stepping in the navigation phase.
    static NavWorld& Of(Engine& engine);
    // Room for `count` enabled agents, so agents switched on together later take no growth.
    void ReserveAgents(std::size_t count) { _agents.reserve(count); }
    // Places these agents, not enabled yet, in the crowd ahead of time where their objects stand now,
    // in this order: the order they are to be enabled in, all together, into a crowd with nobody in
    // it. Enabling them so later, each still standing there, puts each where that placement did
    // without searching the mesh, and the crowd holds what it would have held. Any other change (an
    // agent enabled out of turn, moved, changed, or a crowd step) first takes back every agent placed
    // ahead and not enabled yet. Replaces what was placed ahead before; with an agent already in the
    // crowd, places none.
    void PlaceAhead(const std::vector<NavAgent*>& agents);
    // Agents placed ahead and not enabled yet.
    std::size_t PlacedAhead() const { return _ahead.size() - _aheadTaken; }
    // Whether every agent placed ahead and not enabled yet still stands as it was placed.
    bool PlacedAheadHolds() const;

    // Replaces the mesh with one baked from `geometry`; every enabled agent is placed anew where its
    // object stands and walks on to its destination. On failure the old mesh stays, the reason is
    // logged and kept in LastBakeError().
    bool Bake(const NavMeshGeometry& geometry, const NavBakeSettings& settings = {});
    // Bakes from every enabled NavMeshSurface and the scene's NavMeshObstacles; no surface, no mesh.
    bool BakeSurfaces();
    // Drops the mesh; agents stay enabled and are placed again by the next bake.
    void Clear();
    bool HasNavMesh() const { return _mesh != nullptr; }
    int PolygonCount() const { return _polygonCount; }
    const std::string& LastBakeError() const { return _lastBakeError; }
    // Counts successful bakes; changes whenever the mesh does.
    std::uint32_t MeshVersion() const { return _meshVersion; }
    // Bakes that ran Recast (a bake of the very input of the last mesh reuses that mesh instead).
    int RecastBakeCount() const { return _recastBakeCount; }

    // The point of the mesh nearest `position` inside a box of the given half size, or none.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& position,
                                            const glm::vec3& halfExtents = {2.0f, 4.0f, 2.0f}) const;

    // Agents taking part in the crowd now.
    int CrowdAgentCount() const;
    const NavCrowdSettings& CrowdSettings() const { return _crowdSettings; }

    // One crowd step of `deltaTime` seconds (the frame system calls it with the frame time).
    void Update(float deltaTime);
    void Tick(FramePhase phase, Engine& engine) override;

private:
    friend class NavAgent;
    friend class NavMeshSurface;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    void Register(NavAgent& agent);

    void Unregister(NavAgent& agent);
    void RegisterSurface(NavMeshSurface& surface);
    void UnregisterSurface(NavMeshSurface& surface);

    bool Place(NavAgent& agent, const glm::vec3& position);
    // The agent's placement made ahead, when it is the next one due and nothing changed since.
    bool TakeAhead(NavAgent& agent, const glm::vec3& position);
    // Takes every agent placed ahead and not enabled yet back out of the crowd.
    void DropAhead();
    void Remove(NavAgent& agent);
    bool Snap(const glm::vec3& position, const glm::vec3& halfExtents, glm::vec3& onMesh,
              std::uint64_t& ref) const;
    bool SnapDestination(NavAgent& agent);
    void PushParameters(NavAgent& agent);
    void Steer(NavAgent& agent);
    void WriteBack(NavAgent& agent, float deltaTime);
    void Halt(NavAgent& agent);
    // Standing still with nothing to walk to: the crowd's step would leave it where it is.
    static bool AtRest(const NavAgent& agent);
    void Park(NavAgent& agent, bool parked);

    // Every number a bake depends on, so an identical request can reuse the mesh it made.
    static std::vector<float> BakeInput(const NavMeshGeometry& geometry, const NavBakeSettings& settings);

    Engine& _engine;
    NavCrowdSettings _crowdSettings;
    NavMeshPtr _mesh;
    std::vector<float> _meshInput;
    // Each level reload clears the mesh and bakes the same battlefield again; the last mesh is kept
    // with its input so that bake costs nothing. Only an identical input reuses it, so it never
    // goes stale.
    NavMeshPtr _spareMesh;
    std::vector<float> _spareInput;
    int _sparePolygonCount = 0;
    int _recastBakeCount = 0;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    // Finds the polygons under a point of the mesh for snapping (none for a mesh of several tiles).
    std::unique_ptr<NavPolygonGrid> _polygonGrid;
    int _polygonCount = 0;
    std::uint32_t _meshVersion = 0;
    std::string _lastBakeError;
    std::vector<NavAgent*> _agents;  // enabled, in the order they were enabled
    // Placed ahead, in the order they are to be enabled; the first `_aheadTaken` have been.
    struct Ahead {
        Ref<NavAgent> agent;
        glm::vec3 from{0.0f};
        glm::vec3 onMesh{0.0f};
        int index = -1;
        std::uint32_t mesh = 0;
        float speed = 0.0f;
        float radius = 0.0f;
        float height = 0.0f;
        float acceleration = 0.0f;
        NavAvoidance avoidance = NavAvoidance::Medium;
    };
    std::vector<Ahead> _ahead;
    std::size_t _aheadTaken = 0;
    // This step's moving agents, a column per figure: where they stand (x, z), the reach within
    // which they may touch a resting agent (before its radius), and their squared neighbour range.
    // Then the agents at rest, those a walker pushes (x, z, squared neighbour range), and the parked
    // ones no moving agent can find, left out of the step. All sized for a full crowd up front so a
    // step never allocates; the columns and the resting agents are filled by count.
    std::vector<float> _walkerX;
    std::vector<float> _walkerZ;
    std::vector<float> _walkerContact;
    std::vector<float> _walkerRange;
    std::vector<NavAgent*> _resting;
    std::vector<glm::vec3> _woken;
    std::vector<dtCrowdAgent*> _outOfReach;
    std::vector<NavMeshSurface*> _surfaces;
    bool _installed = false;
};

}  // namespace engine
