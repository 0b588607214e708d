/*
 * Checks that a baked navigation mesh kept on disk is loaded by a later run, and that a kept file
 * which is missing, damaged, foreign or faulty leads to a new bake that replaces it. The fixture
 * registers a cache for a file in a temporary folder, and each "run" is a new NavWorld on the same
 * engine, whose count of Recast bakes tells whether the mesh was loaded (0) or built (1). Damage
 * is written straight into the file between two runs. The last test turns this round and holds the
 * builder's own meshes against the tile check.
 */
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavTileCheck.h"
#include "engine/nav/NavWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/KeptNavMesh.h"

namespace {

using test_support::KeptMeshState;

class NavMeshCacheTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        // The process number keeps test processes that run side by side out of each other's
        // folder. Whatever an earlier process with the same number left there is removed first.
        folder = std::filesystem::temp_directory_path() /
                 ("mergefront-navmesh-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "save");
        file = folder / "save" / "navmesh.bin";
        ground.AddQuad(glm::vec3(0.0f), glm::vec2(30.0f, 30.0f));
        ground.AddBox({glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(4.0f, 2.0f, 4.0f), engine::Identity()});
        // The cache is a service of the engine, which is how each fresh NavWorld built on that
        // engine gets to use the same file.
        cache = &engine.AddService(std::make_unique<engine::NavMeshCache>(file));
    }
    void TearDown() override {
        // The engine is torn down before its files go. The error code keeps a folder that cannot
        // be removed from throwing out of the clean-up.
        EngineFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A new run: a fresh navigation world that remembers nothing in memory.
    int BakesOfAFreshRun(const engine::NavMeshGeometry& geometry, bool& baked) {
        engine::NavWorld fresh(engine);
        baked = fresh.Bake(geometry);
        if (baked) {
            // Both samples run on loaded meshes as well as baked ones, so a file that loads but
            // holds the wrong mesh is caught. The first point is open ground in the geometries
            // used here; the second lies in the middle of the box, with a search range too small
            // to reach past it.
            EXPECT_TRUE(fresh.SamplePosition({10.0f, 0.0f, 10.0f}).has_value());
            EXPECT_FALSE(fresh.SamplePosition({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}).has_value())
                << "the box is cut out";
        }
        return fresh.RecastBakeCount();
    }
    int BakesOfAFreshRun() {
        bool baked = false;
        const int bakes = BakesOfAFreshRun(ground, baked);
        EXPECT_TRUE(baked);
        return bakes;
    }
    // The kept file as a run of `ground` writes it.
    std::vector<std::uint8_t> GoodFile() {
        // Without the old file the run has to bake and write, so the bytes returned come from
        // `ground` and not from what a test put there.
        std::filesystem::remove_all(file);
        BakesOfAFreshRun();
        return test_support::ReadBytes(file);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    engine::NavMeshGeometry ground;
    // Not owned: the engine holds the service, and this pointer is for reading its counters.
    engine::NavMeshCache* cache = nullptr;
};

TEST_F(NavMeshCacheTest, ALaterRunLoadsTheKeptMeshOnlyForTheSameBattlefield) {
    bool baked = false;
    EXPECT_EQ(BakesOfAFreshRun(ground, baked), 1) << "nothing kept yet";
    ASSERT_TRUE(baked);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(BakesOfAFreshRun(ground, baked), 0) << "the kept mesh is loaded";
    EXPECT_TRUE(baked);

    // The added box stands clear of the sampled point (10, 0, 10), so the checks in
    // BakesOfAFreshRun hold for this field too.
    engine::NavMeshGeometry moved = ground;
    moved.AddBox({glm::vec3(10.0f, 1.0f, -10.0f), glm::vec3(2.0f), engine::Identity()});
    EXPECT_EQ(BakesOfAFreshRun(moved, baked), 1) << "another battlefield is baked";
    // One file holds one battlefield, so keeping the second mesh gives up the first.
    EXPECT_EQ(BakesOfAFreshRun(moved, baked), 0) << "and kept in place of the first";
}

// Whatever stands where the file belongs costs one bake at most, reads no more than the bound, and
// leaves a whole file the next run loads; a folder or pipe is moved aside and a link's target is
// never touched.
TEST_F(NavMeshCacheTest, WhateverStandsInTheFilesPlaceCostsOneBakeAndIsMadeWhole) {
    // Later files are compared with these bytes, which demands that a new bake of the same ground
    // gives exactly the same file.
    const std::vector<std::uint8_t> good = GoodFile();
    ASSERT_FALSE(good.empty());
    const std::filesystem::path elsewhere = folder / "elsewhere";
    for (const test_support::KeptMeshCase& c : test_support::KeptMeshCases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before moved aside, so that the count below belongs to this case
        // alone.
        for (const auto& aside : test_support::MovedAside(file)) {
            std::filesystem::remove_all(aside);
        }
        test_support::MakeKeptMesh(file, c.state, good, elsewhere);
        engine::CapturingLogSink log;
        const bool whole = c.state == KeptMeshState::Whole;
        EXPECT_EQ(BakesOfAFreshRun(), whole ? 0 : 1);
        // One byte past the bound is enough to tell that a file is too big, so a huge file must
        // not be read any further.
        EXPECT_LE(cache->LastReadBytes(), engine::NavMeshCache::MaxFileBytes + 1);
        // A missing file is simply a first run and a whole one is loaded, so a warning is demanded
        // for the remaining states alone.
        if (c.state != KeptMeshState::Missing && !whole) {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, file.string()), 1) << "one line names the file";
        }
        // The status is taken without following links. A link still in place would otherwise pass
        // as the regular file it points to.
        const auto status = std::filesystem::symlink_status(file);
        EXPECT_EQ(status.type(), std::filesystem::file_type::regular);
        EXPECT_EQ(test_support::ReadBytes(file), good);
        EXPECT_EQ(BakesOfAFreshRun(), 0) << "the next run loads the file made whole";

        const bool movable = c.state == KeptMeshState::Folder || c.state == KeptMeshState::Pipe;
        const auto aside = test_support::MovedAside(file);
        // This must stop the test on failure, because the first entry is read just below.
        ASSERT_EQ(aside.size(), movable ? 1u : 0u);
        if (c.state == KeptMeshState::Folder) {
            EXPECT_EQ(test_support::ReadBytes(aside[0] / "inside"), good) << "moved as it was";
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, aside[0].string()), 1);
        }
        if (c.state == KeptMeshState::LinkToFile) {
            EXPECT_EQ(std::filesystem::symlink_status(elsewhere / "navmesh.bin").type(),
                      std::filesystem::file_type::regular);
            EXPECT_EQ(test_support::ReadBytes(elsewhere / "navmesh.bin"), good)
                << "the target is not written";
        }
    }
}

// A run stopped while it wrote leaves the file it writes first; whatever stands at that name, the
// next run keeps its mesh.
TEST_F(NavMeshCacheTest, WhatStandsWhereTheFileIsWrittenFirstIsClearedAway) {
    const std::vector<std::uint8_t> good = GoodFile();
    // The file is first written under its own name with ".partial" added, here
    // navmesh.bin.partial.
    std::filesystem::path partial = file;
    partial += ".partial";
    for (const test_support::KeptMeshCase& c : test_support::KeptMeshCases) {
        SCOPED_TRACE(c.name);
        // With the finished file gone the run must bake and write again, and so meets what stands
        // at the partial name.
        std::filesystem::remove_all(file);
        test_support::MakeKeptMesh(partial, c.state, good, folder / "elsewhere");
        EXPECT_EQ(BakesOfAFreshRun(), 1);
        EXPECT_EQ(test_support::ReadBytes(file), good);
        // Asking for the link's own status also finds a link whose target is gone; a plain exists
        // would follow it and report nothing there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(partial)));
        EXPECT_EQ(BakesOfAFreshRun(), 0);
    }
    if (std::filesystem::exists(folder / "elsewhere" / "navmesh.bin")) {
        EXPECT_EQ(test_support::ReadBytes(folder / "elsewhere" / "navmesh.bin"), good)
            << "a link is not written through";
    }
}

// Faults Detour would trust, each with a checksum that matches: the mesh is baked anew, and the log
// says what was wrong.
TEST_F(NavMeshCacheTest, AMeshWithAFaultDetourWouldTrustIsNeverLoaded) {
    const std::vector<std::uint8_t> good = GoodFile();
    using Tile = std::uint8_t*;
    // The helpers below find their way through a Detour tile, where the parts follow each other:
    // header, vertices, polygons, links, detail meshes, detail vertices, detail triangles and the
    // bounding tree. An index equal to the polygon count gives the end of the polygons.
    auto poly = [](Tile tile, const dtMeshHeader& h, int index) {
        return tile + test_support::PolygonsOffset(h) + static_cast<std::size_t>(index) * sizeof(dtPoly);
    };
    // Copies exactly as many bytes as the value's type has, so the type passed in must be that of
    // the field: std::uint16_t for a corner, int for a count. Copying also works where the bytes
    // are not aligned for that type.
    auto set = [](std::uint8_t* at, auto value) { std::memcpy(at, &value, sizeof value); };
    // Rounds up to a multiple of 4, as Detour pads each part of a tile: 5 becomes 8, and 8 stays
    // 8.
    auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    // The links come right after the polygons, so their whole reserved space is skipped, whether
    // used or not.
    auto detailMeshes = [&](Tile tile, const dtMeshHeader& h) {
        return poly(tile, h, h.polyCount) + align4(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount));
    };
    // A detail vertex is three floats, hence 12 bytes each.
    auto detailTris = [&](Tile tile, const dtMeshHeader& h) {
        return detailMeshes(tile, h) +
               align4(sizeof(dtPolyDetail) * static_cast<std::size_t>(h.detailMeshCount)) +
               align4(12 * static_cast<std::size_t>(h.detailVertCount));
    };
    // A detail triangle takes 4 bytes: three corner indices and one byte of edge flags.
    auto tree = [&](Tile tile, const dtMeshHeader& h) {
        return detailTris(tile, h) + align4(4 * static_cast<std::size_t>(h.detailTriCount));
    };
    // One edit to a good tile, and a piece of the warning it must cause. Checking the text shows
    // that the tile was refused for this fault and not for some other.
    struct Fault {
        const char* name;
        std::function<void(Tile, const dtMeshHeader&)> change;
        const char* logged;
    };
    // Offsets are in bytes. In the first fault, + 2 passes one 16-bit corner and so lands on
    // corner 1, the one its warning names.
    const Fault faults[] = {
        {"a corner past the vertices",
         [&](Tile t, const dtMeshHeader& h) {
             set(poly(t, h, 1) + offsetof(dtPoly, verts) + 2, std::uint16_t{999});
         },
         "polygon 1 corner 1 is vertex 999"},
        {"a neighbour past the polygons",
         [&](Tile t, const dtMeshHeader& h) {
             set(poly(t, h, 0) + offsetof(dtPoly, neis), std::uint16_t{0x7000});
         },
         "leads to polygon"},
        {"a neighbour that does not lead back",
         [&](Tile t, const dtMeshHeader& h) {
             // A 0 means that an edge has no neighbour. Polygon 0 forgets all of its neighbours
             // while they still point to it, so the link holds in one direction only.
             for (int j = 0; j < DT_VERTS_PER_POLYGON; ++j) {
                 set(poly(t, h, 0) + offsetof(dtPoly, neis) + 2 * j, std::uint16_t{0});
             }
         },
         "no edge back"},
        {"more vertices than the bytes hold",
         [&](Tile t, const dtMeshHeader& h) {
             set(t + offsetof(dtMeshHeader, vertCount), h.vertCount + 1000);
         },
         "counts need"},
        {"no links to build",
         [&](Tile t, const dtMeshHeader&) { set(t + offsetof(dtMeshHeader, maxLinkCount), 0); },
         "link or detail counts"},
        {"a polygon nobody may walk",
         [&](Tile t, const dtMeshHeader& h) {
             set(poly(t, h, 2) + offsetof(dtPoly, flags), std::uint16_t{0});
         },
         "polygon 2 is not ground"},
        {"a vertex that is not a number",
         [&](Tile t, const dtMeshHeader&) {
             set(t + align4(sizeof(dtMeshHeader)) + 4, std::numeric_limits<float>::quiet_NaN());
         },
         "vertex 0 is not a finite point"},
        {"a box far out", [&](Tile t, const dtMeshHeader&) { set(t + offsetof(dtMeshHeader, bmax), 1e9f); },
         "not a box within"},
        {"a box wider than its tree can hold",
         [&](Tile t, const dtMeshHeader&) { set(t + offsetof(dtMeshHeader, bmax), 5e4f); },
         "quantisation does not fit"},
        {"a detail triangle on a vertex it does not have",
         [&](Tile t, const dtMeshHeader& h) { detailTris(t, h)[0] = 200; }, "triangle on a vertex"},
        {"a detail triangle folded to a line",
         [&](Tile t, const dtMeshHeader& h) { detailTris(t, h)[1] = detailTris(t, h)[0]; }, "a vertex twice"},
        {"a detail with no edge on the outline",
         [&](Tile t, const dtMeshHeader& h) {
             // The fourth byte of a triangle marks which of its edges lie on the polygon's
             // outline. Setting it to 0 leaves the triangles intact but none of them touching the
             // outline.
             for (int tri = 0; tri < h.detailTriCount; ++tri) {
                 detailTris(t, h)[4 * tri + 3] = 0;
             }
         },
         "no edge on the polygon's outline"},
        {"detail triangles past the tile's",
         [&](Tile t, const dtMeshHeader& h) {
             set(detailMeshes(t, h) + offsetof(dtPolyDetail, triBase), std::uint32_t{1u << 30});
         },
         "past the tile's detail"},
        {"a tree node that jumps past the tree",
         [&](Tile t, const dtMeshHeader& h) { set(tree(t, h) + offsetof(dtBVNode, i), -100000); },
         "tree node 0"},
        {"a tree leaf past the polygons",
         [&](Tile t, const dtMeshHeader& h) {
             for (int n = 0; n < h.bvNodeCount; ++n) {
                 std::uint8_t* node = tree(t, h) + static_cast<std::size_t>(n) * sizeof(dtBVNode);
                 int index = 0;
                 std::memcpy(&index, node + offsetof(dtBVNode, i), sizeof index);
                 // Leaves hold a polygon index of 0 or more, inner nodes a negative jump. Only
                 // leaves are changed, and they get the polygon count, which is the first index
                 // past the end.
                 if (index >= 0) {
                     set(node + offsetof(dtBVNode, i), h.polyCount);
                 }
             }
         },
         "points past"},
        {"a polygon folded over itself",
         [&](Tile t, const dtMeshHeader& h) {
             std::uint16_t corners[2];
             std::uint8_t* verts = poly(t, h, 2) + offsetof(dtPoly, verts);
             std::memcpy(corners, verts, sizeof corners);
             // Swapping two corners leaves each index valid but breaks their order around the
             // polygon, so a check of ranges alone would not notice.
             std::swap(corners[0], corners[1]);
             std::memcpy(verts, corners, sizeof corners);
         },
         "is not convex"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Each fault starts from a fresh copy of the good file, so faults do not add up.
        std::vector<std::uint8_t> bytes = good;
        test_support::ChangeKeptTile(bytes, fault.change);
        test_support::WriteBytes(file, bytes);
        engine::CapturingLogSink log;
        EXPECT_EQ(BakesOfAFreshRun(), 1);
        // A fresh sink per fault and a count of exactly one: the refusal is logged once, with its
        // reason.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, fault.logged), 1);
        EXPECT_EQ(test_support::ReadBytes(file), good) << "the bake replaced the file";
    }
}

// The check passes what the builder bakes, whatever the field: otherwise the kept mesh would be
// baked anew at every start without a fault.
TEST_F(NavMeshCacheTest, EveryBakeOfTheBuilderPassesTheCheck) {
    // What a field adds to the fixture's ground and box. The first adds nothing and so tests that
    // ground as it is.
    struct Field {
        const char* name;
        std::function<void(engine::NavMeshGeometry&)> add;
    };
    const Field fields[] = {
        {"one box", [](engine::NavMeshGeometry&) {}},
        {"turned boxes",
         [](engine::NavMeshGeometry& g) {
             for (int i = 0; i < 6; ++i) {
                 // The angles run from 0 to 85 degrees in steps of 17, so most boxes lie askew to
                 // the axes and cut slanted outlines into the mesh.
                 const float angle = 17.0f * static_cast<float>(i);
                 g.AddBox({glm::vec3(-10.0f + 4.0f * static_cast<float>(i), 1.0f, 8.0f),
                           glm::vec3(1.5f, 2.0f, 3.0f), engine::Euler(0.0f, angle, 0.0f)});
             }
         }},
        {"raised and sloped ground",
         [](engine::NavMeshGeometry& g) {
             // The raised quad spans x = 30 to 50 at height 3. The triangle climbs to it from the
             // edge of the ground at x = 15, rising 3 over 15, about 11 degrees.
             g.AddQuad(glm::vec3(40.0f, 3.0f, 0.0f), glm::vec2(20.0f, 20.0f));
             g.AddTriangle({15.0f, 0.0f, -5.0f}, {30.0f, 3.0f, -5.0f}, {30.0f, 3.0f, 5.0f});
         }},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        engine::NavMeshGeometry geometry = ground;
        field.add(geometry);
        const engine::NavMeshBuilder::Result result = engine::NavMeshBuilder::Build(geometry, {});
        // A failed build has no mesh to look into, so the test must stop here and show the
        // builder's error.
        ASSERT_TRUE(result.mesh) << result.error;
        // The cast picks the const getTile, which is the public one in Detour; the other overload
        // is private.
        const dtMeshTile* tile = static_cast<const dtNavMesh&>(*result.mesh).getTile(0);
        EXPECT_EQ(engine::NavTileCheck::Fault(tile->data, static_cast<std::size_t>(tile->dataSize),
                                              result.polygonCount),
                  "");
    }
}

}  // namespace
