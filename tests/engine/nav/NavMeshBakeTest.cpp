/*
 * Tests how ground and obstacles become a navigation mesh, and how the mesh is queried, kept,
 * replaced and reused. Some tests bake a NavMeshGeometry directly through NavWorld; others go
 * through surface and obstacle components, where the bake happens when the ground's build scope
 * ends. The results are read back by snapping points to the mesh or by letting an agent walk on
 * it. NavFixture has already baked a plain ground before each test, so a new bake replaces that
 * mesh, and a failed one must leave it in place.
 */
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMeshGeometry;

TEST_F(NavFixture, FlatGroundBakesAtGroundHeight) {
    ASSERT_TRUE(World().HasNavMesh()) << World().LastBakeError();
    EXPECT_GT(World().PolygonCount(), 0);
    // Asked one unit above the ground: the answer keeps x and z and drops to the surface.
    auto onMesh = World().SamplePosition({5.0f, 4.0f, -7.0f});
    ASSERT_TRUE(onMesh.has_value());
    EXPECT_NEAR(onMesh->x, 5.0f, 1e-4f);
    EXPECT_NEAR(onMesh->z, -7.0f, 1e-4f);
    EXPECT_NEAR(onMesh->y, GroundY, 0.01f);
    // The edge is pulled in by the bake radius; beyond the ground there is nothing within reach.
    EXPECT_FALSE(World().SamplePosition({30.0f, GroundY, 0.0f}).has_value());
    auto nearEdge = World().SamplePosition({19.95f, GroundY, 0.0f}, {1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(nearEdge.has_value());
    // The ground ends at 20 and the bake radius takes away 0.3; the extra 0.15 allows for the
    // coarseness of the bake's grid.
    EXPECT_LE(nearEdge->x, 20.0f - 0.3f + 0.15f);
}

TEST_F(NavFixture, ObstaclesAreCutWithClearance) {
    struct Case {
        const char* name;
        NavMeshGeometry::Box box;
        // An offset from the centre of the ground. It must lie within the box's footprint, so that
        // the nearest mesh point has to be somewhere else.
        glm::vec3 inside;
    };
    const Case cases[] = {
        {"level box",
         {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(4.0f, 2.0f, 4.0f), engine::Identity()},
         glm::vec3(1.8f, 0.0f, 1.8f)},
        // Turned 45 degrees: a corner of the unturned footprint lies outside, a point on the diagonal inside.
        {"turned box",
         {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(4.0f, 2.0f, 4.0f), engine::Euler(0.0f, 45.0f, 0.0f)},
         glm::vec3(0.0f, 0.0f, 2.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshGeometry geometry;
        geometry.AddQuad(glm::vec3(0.0f, GroundY, 0.0f), glm::vec2(40.0f, 40.0f));
        NavMeshGeometry::Box box = c.box;
        // The table gives heights above the ground. The centre at 1 and the height of 2 make the
        // box stand exactly on it.
        box.center.y += GroundY;
        geometry.AddBox(box);
        ASSERT_TRUE(World().Bake(geometry)) << World().LastBakeError();
        const glm::vec3 inside = c.inside + glm::vec3(0.0f, GroundY, 0.0f);
        // The reach of 3 has to extend past the cut area, or nothing would be found.
        auto snapped = World().SamplePosition(inside, {3.0f, 1.0f, 3.0f});
        ASSERT_TRUE(snapped.has_value());
        // The nearest walkable point is outside the box by at least most of the agent radius.
        const glm::vec3 local = glm::inverse(box.rotation) * (*snapped - box.center);
        const float outside = std::max(std::abs(local.x), std::abs(local.z)) - 2.0f;
        EXPECT_GT(outside, 0.2f) << snapped->x << ", " << snapped->z;
    }
    // A box floating above head height cuts nothing.
    NavMeshGeometry geometry;
    geometry.AddQuad(glm::vec3(0.0f, GroundY, 0.0f), glm::vec2(40.0f, 40.0f));
    // The underside is 4.5 units above the ground.
    geometry.AddBox({glm::vec3(0.0f, GroundY + 5.0f, 0.0f), glm::vec3(4.0f, 1.0f, 4.0f), engine::Identity()});
    ASSERT_TRUE(World().Bake(geometry));
    // A reach of 0.2 sideways means that the mesh itself must continue under the box; a hole with
    // walkable edges would not do.
    auto under = World().SamplePosition({0.0f, GroundY, 0.0f}, {0.2f, 0.5f, 0.2f});
    ASSERT_TRUE(under.has_value());
    EXPECT_NEAR(under->x, 0.0f, 1e-4f);
}

// Snapping a point to the mesh (for a placement or a destination) picks what Detour's own search of
// the whole box picks, to the bit: on open ground, on polygon edges and corners, on a climbable step,
// on a crate's top, under and above the mesh, and off it.
TEST_F(NavFixture, SnappingAgreesWithAFullSearchOfTheBox) {
    NavMeshGeometry geometry;
    geometry.AddQuad(glm::vec3(0.0f, GroundY, 0.0f), glm::vec2(40.0f, 40.0f));
    geometry.AddBox(
        {glm::vec3(-8.0f, GroundY + 0.15f, 6.0f), glm::vec3(5.0f, 0.3f, 5.0f), engine::Identity()});
    geometry.AddBox(
        {glm::vec3(7.0f, GroundY + 0.5f, -5.0f), glm::vec3(6.0f, 1.0f, 6.0f), engine::Identity()});
    geometry.AddBox({glm::vec3(2.0f, GroundY + 1.0f, 9.0f), glm::vec3(3.0f, 2.0f, 3.0f),
                     engine::Euler(0.0f, 30.0f, 0.0f)});
    ASSERT_TRUE(World().Bake(geometry)) << World().LastBakeError();
    // Built from the same geometry with default settings as the world's bake, so both searches
    // face the same polygons and differences come from the search alone.
    const engine::NavMeshBuilder::Result reference = engine::NavMeshBuilder::Build(geometry, {});
    ASSERT_TRUE(reference.mesh) << reference.error;
    dtNavMeshQuery query;
    ASSERT_TRUE(dtStatusSucceed(query.init(reference.mesh.get(), 2048)));
    const dtQueryFilter filter;
    auto search = [&](const glm::vec3& p, const glm::vec3& extents) -> std::optional<glm::vec3> {
        const float center[3] = {p.x, p.y, p.z};
        const float half[3] = {extents.x, extents.y, extents.z};
        float nearest[3];
        dtPolyRef ref = 0;
        // Detour reports success with a reference of 0 when no polygon lies in the box, so the
        // status alone does not tell whether something was found.
        if (dtStatusFailed(query.findNearestPoly(center, half, &filter, &ref, nearest)) || ref == 0) {
            return std::nullopt;
        }
        return glm::vec3(nearest[0], nearest[1], nearest[2]);
    };

    std::vector<glm::vec3> points;
    // Runs one unit past the ground's edges at -20 and 20, so points off the mesh are included.
    for (float x = -21.0f; x <= 21.0f; x += 0.7f) {
        for (float z = -21.0f; z <= 21.0f; z += 0.7f) {
            // Heights below the ground, on it, just above the 0.3 step and just above the crate's
            // top at 1. From 6.5 the open ground is out of reach for both placing (4) and aiming
            // (6), while the crate's top is 5.5 away and so within reach of aiming alone.
            for (float up : {-0.5f, 0.0f, 0.35f, 1.2f, 6.5f}) {
                points.emplace_back(x, GroundY + up, z);
            }
        }
    }
    // Corners and edge midpoints, where neighbouring polygons tie.
    const dtNavMesh& mesh = *reference.mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Unused tile slots are returned too; they have no header.
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            for (int v = 0; v < poly.vertCount; ++v) {
                // A polygon stores vertex indices, and each vertex takes three floats in the
                // tile's array.
                const float* a = &tile->verts[poly.verts[v] * 3];
                // The remainder wraps the last vertex round to the first, so the closing edge gets
                // a midpoint too.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                points.emplace_back(a[0], a[1], a[2]);
                points.emplace_back(0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1]), 0.5f * (a[2] + b[2]));
            }
        }
    }

    // Serves for SetDestination alone; no frame is stepped, so it never walks.
    engine::NavAgent* agent = AddAgent("Walker", {0.0f, GroundY, -15.0f});
    int onMesh = 0;
    for (const glm::vec3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        const std::optional<glm::vec3> placed = search(p, {2.0f, 4.0f, 2.0f});
        // Exact equality, and two empty results count as equal: finding nothing must agree as
        // well. The default reach of SamplePosition has to match the 2, 4, 2 used here.
        EXPECT_EQ(World().SamplePosition(p), placed);
        // Boxes flatter than a climb, or barely wider than the point.
        for (const glm::vec3& box : {glm::vec3(1.0f, 0.05f, 1.0f), glm::vec3(0.2f, 0.5f, 0.2f)}) {
            EXPECT_EQ(World().SamplePosition(p, box), search(p, box));
        }
        // Destinations are looked up in a larger box than placements, so a point can be good to
        // aim at but not to stand on.
        const std::optional<glm::vec3> aimed = search(p, {4.0f, 6.0f, 4.0f});
        // Stops the test on a mismatch, since the stored destination could not be compared
        // meaningfully afterwards.
        ASSERT_EQ(agent->SetDestination(p), aimed.has_value());
        if (aimed) {
            EXPECT_EQ(agent->Destination(), *aimed);
        }
        onMesh += placed.has_value() ? 1 : 0;
    }
    // Guards against an empty victory: if both searches found nothing everywhere, the comparisons
    // above would all pass.
    EXPECT_GT(onMesh, static_cast<int>(points.size()) / 2);
}

TEST_F(NavFixture, AgentWalksAroundAnObstacleComponent) {
    // The fixture's ground was baked without the crate. It goes first, then the crate is built,
    // and the new ground comes last, because its bake must already see the obstacle.
    GetScene().Destroy(&surface->GetGameObject());
    Step();
    {
        engine::Scene::BuildScope build(GetScene());
        engine::GameObject* crate = GetScene().CreateGameObject("Crate");
        crate->GetTransform().SetPosition({0.0f, GroundY + 1.0f, 0.0f});
        crate->GetTransform().SetLocalScale({2.0f, 1.0f, 2.0f});
        // Scaled height 2 * 1 = 2 with the centre 1 above the ground: the crate stands on the
        // surface.
        crate->AddComponent<engine::NavMeshObstacle>()->size = {3.0f, 2.0f, 3.0f};  // 6 x 6 after scale
    }
    AddGround({});
    ASSERT_TRUE(World().HasNavMesh());
    engine::NavAgent* agent = AddAgent("Walker", {-8.0f, GroundY, 0.0f});
    agent->SetDestination({8.0f, GroundY, 0.0f});
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        const glm::vec3 p = agent->GetTransform().Position();
        // Checked in each frame: the straight line from -8 to 8 runs through the middle of the
        // crate, and a short cut would not show at the destination. Half of the 6 units gives the
        // limit of 3.
        ASSERT_FALSE(std::abs(p.x) < 3.0f && std::abs(p.z) < 3.0f) << "inside the crate at frame " << frame;
    }
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {8.0f, 0.0f, 0.0f}), 0.1f);
}

// A failed bake must return false, give its reason, log it once as an error, and leave the mesh
// and its version as they were, so agents can go on walking.
TEST_F(NavFixture, BrokenBakeInputFailsWithAReasonAndKeepsTheOldMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        NavMeshGeometry geometry;
        engine::NavBakeSettings settings;
        const char* reason;
    };
    NavMeshGeometry nothing;
    NavMeshGeometry huge;
    huge.AddQuad(glm::vec3(0.0f), glm::vec2(100000.0f, 100000.0f));
    NavMeshGeometry notANumber;
    notANumber.AddQuad(glm::vec3(nan, 0.0f, 0.0f), glm::vec2(10.0f, 10.0f));
    NavMeshGeometry tiny;
    // 0.4 wide, so taking the agent radius of 0.3 off each side leaves nothing, although the
    // ground itself is valid.
    tiny.AddQuad(glm::vec3(0.0f), glm::vec2(0.4f, 0.4f));
    NavMeshGeometry fine;
    // Good ground, so that the cell size is the one thing wrong in the last case.
    fine.AddQuad(glm::vec3(0.0f), glm::vec2(10.0f, 10.0f));
    engine::NavBakeSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    const Case cases[] = {
        {"no ground", nothing, {}, "no walkable ground"},
        {"too large", huge, {}, "raise the cell size"},
        {"not a number", notANumber, {}, "not a finite number"},
        {"eroded away", tiny, {}, "no walkable area"},
        {"bad settings", fine, zeroCell, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto version = World().MeshVersion();
        // A new sink per case, so the count of 1 below belongs to this bake alone.
        engine::CapturingLogSink log;
        EXPECT_FALSE(World().Bake(c.geometry, c.settings));
        EXPECT_NE(World().LastBakeError().find(c.reason), std::string::npos) << World().LastBakeError();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1);
        EXPECT_TRUE(World().HasNavMesh());
        EXPECT_EQ(World().MeshVersion(), version);
    }
}

// The mesh goes away with its surface while the agent lives on, off the mesh, until another
// surface is baked.
TEST_F(NavFixture, MeshLivesWithItsSurfaceAndAgentsAreReplacedOnTheNextOne) {
    engine::NavAgent* agent = AddAgent("Walker", {0.0f, GroundY, 0.0f});
    ASSERT_TRUE(agent->IsOnNavMesh());
    GetScene().Destroy(&surface->GetGameObject());
    Step();
    EXPECT_FALSE(World().HasNavMesh());
    EXPECT_FALSE(agent->IsOnNavMesh());
    // Refused for want of a mesh but still remembered: the walk at the end of the test goes to
    // this point without a second request.
    EXPECT_FALSE(agent->SetDestination({5.0f, GroundY, 0.0f}));

    // A new ground somewhere else (the next level): the agent is placed where it stands and walks on.
    agent->GetTransform().SetPosition({2.0f, GroundY + 0.5f, 0.0f});
    AddGround({});
    // No Step lies between the bake and this check, so baking itself has to put waiting agents
    // back, here from half a unit above the ground.
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().y, GroundY, 0.01f);
    Step(180);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {5.0f, 0.0f, 0.0f}), 0.1f);
}

}  // namespace
}  // namespace nav_test

namespace nav_test {
namespace {

// A level reload tears the ground down and builds the same one again: no second Recast bake, and
// the reused mesh serves agents like a fresh one. A different ground does bake.
TEST_F(NavFixture, RebuildingTheSameGroundReusesItsMeshAndAnotherGroundBakes) {
    // Read after the fixture's own bake, so the checks below count just what this test causes.
    const int bakes = World().RecastBakeCount();
    const int polygons = World().PolygonCount();
    GetScene().Destroy(&surface->GetGameObject());
    Step();
    ASSERT_FALSE(World().HasNavMesh());

    engine::NavMeshSurface* again = AddGround({});
    // An unchanged count together with a usable mesh shows that the earlier result was reused. The
    // equal polygon number rules out an empty or different mesh.
    EXPECT_EQ(World().RecastBakeCount(), bakes);
    EXPECT_EQ(World().PolygonCount(), polygons);
    engine::NavAgent* agent = AddAgent("Walker", {0.0f, GroundY, 0.0f});
    ASSERT_TRUE(agent->SetDestination({6.0f, GroundY, 0.0f}));
    Step(180);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {6.0f, 0.0f, 0.0f}), 0.1f);

    GetScene().Destroy(&again->GetGameObject());
    Step();
    // Same quad, but with one box added: if the comparison looked at the ground alone, it would
    // wrongly reuse the old mesh.
    AddGround({{glm::vec3(5.0f, GroundY, 5.0f), glm::vec3(2.0f), engine::Identity()}});
    EXPECT_EQ(World().RecastBakeCount(), bakes + 1);
}

}  // namespace
}  // namespace nav_test
