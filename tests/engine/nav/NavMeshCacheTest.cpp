/*
 * Checks that a baked navigation mesh is kept in a file and reused only while the geometry is
 * unchanged and the file is intact. Each test registers a NavMeshCache on the engine, then bakes
 * through a series of short-lived NavWorld objects. The bake count of each world tells the two
 * paths apart: 1 means the mesh was computed, 0 means it was loaded. The file carries the result
 * from one step to the next, so the order of the bakes matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

class NavMeshCacheTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one file.
        file = std::filesystem::temp_directory_path() /
               ("mergefront-navmesh-test-" + std::to_string(::getpid()) + ".bin");
        std::filesystem::remove(file);
        ground.AddQuad(glm::vec3(0.0f), glm::vec2(30.0f, 30.0f));
        ground.AddBox({glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(4.0f, 2.0f, 4.0f), engine::Identity()});
    }
    void TearDown() override {
        // The error_code overload reports failure without throwing, so cleanup cannot raise an
        // exception out of TearDown.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }

    // A new run: a fresh navigation world that remembers nothing in memory.
    int BakesOfAFreshRun(const engine::NavMeshGeometry& geometry, bool& baked) {
        engine::NavWorld fresh(engine);
        baked = fresh.Bake(geometry);
        // The samples run for loaded meshes as well as computed ones, so a load must also give a
        // usable mesh with the hole in it.
        if (baked) {
            EXPECT_TRUE(fresh.SamplePosition({10.0f, 0.0f, 10.0f}).has_value());
            EXPECT_FALSE(fresh.SamplePosition({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}).has_value())
                << "the box is cut out";
        }
        return fresh.RecastBakeCount();
    }

    std::filesystem::path file;
    engine::NavMeshGeometry ground;
};

TEST_F(NavMeshCacheTest, ALaterRunLoadsTheKeptMeshOnlyForTheSameBattlefield) {
    engine.AddService(std::make_unique<engine::NavMeshCache>(file));
    bool baked = false;
    EXPECT_EQ(BakesOfAFreshRun(ground, baked), 1) << "nothing kept yet";
    ASSERT_TRUE(baked);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(BakesOfAFreshRun(ground, baked), 0) << "the kept mesh is loaded";
    EXPECT_TRUE(baked);

    engine::NavMeshGeometry moved = ground;
    // The second box stands away from both points the helper samples, so its expectations hold for
    // this geometry too.
    moved.AddBox({glm::vec3(10.0f, 1.0f, -10.0f), glm::vec3(2.0f), engine::Identity()});
    EXPECT_EQ(BakesOfAFreshRun(moved, baked), 1) << "another battlefield is baked";
    EXPECT_EQ(BakesOfAFreshRun(moved, baked), 0) << "and kept in place of the first";
}

TEST_F(NavMeshCacheTest, ADamagedFileIsBakedAnewAndReplaced) {
    engine.AddService(std::make_unique<engine::NavMeshCache>(file));
    bool baked = false;
    BakesOfAFreshRun(ground, baked);
    const auto size = std::filesystem::file_size(file);
    struct Damage {
        const char* what;
        std::uintmax_t keep;  // bytes kept from the front
        bool flip;            // one byte of the mesh data changed
    };
    const Damage damages[] = {
        {"cut short", size / 2, false}, {"emptied", 0, false}, {"a flipped byte", size, true}};
    // After the first round the file is already good, because the previous round ended by
    // replacing the damaged one.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        BakesOfAFreshRun(ground, baked);  // a good file to damage
        std::filesystem::resize_file(file, damage.keep);
        if (damage.flip) {
            // Opening for both reading and writing keeps the existing contents; out alone would
            // truncate the file.
            std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
            // Overwrites the tenth byte from the end and leaves the length unchanged, so size
            // alone cannot reveal the damage.
            bytes.seekp(static_cast<std::streamoff>(size - 10));
            bytes.put('\x5a');
        }
        EXPECT_EQ(BakesOfAFreshRun(ground, baked), 1);
        EXPECT_TRUE(baked);
        EXPECT_EQ(BakesOfAFreshRun(ground, baked), 0) << "the bake replaced the damaged file";
    }
}

}  // namespace
