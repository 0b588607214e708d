#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavWorld.h"
#include "game/combat/MeleeUnit.h"
#include "tests/game/scene/MainSceneFixture.h"
#include "tests/support/KeptNavMesh.h"

namespace scene_test {
namespace {

using test_support::KeptMeshState;

// The battlefield's mesh kept in the save folder, as the game keeps it: whatever a start finds in its
// place, the battle that follows is one where melee units walk.
class KeptNavMeshTest : public MainSceneFixture,
                        public ::testing::WithParamInterface<test_support::KeptMeshCase> {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("mergefront-kept-navmesh-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "save");
        file = folder / "save" / "navmesh.bin";
        cache = &engine.AddService(std::make_unique<engine::NavMeshCache>(file));
    }
    void TearDown() override {
        MainSceneFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    engine::NavMeshCache* cache = nullptr;
};

TEST_P(KeptNavMeshTest, TheBattleAfterAStartWithItIsOneWhereMeleeUnitsWalk) {
    // A first start keeps the battlefield's mesh.
    LoadMain();
    const std::vector<std::uint8_t> good = test_support::ReadBytes(file);
    ASSERT_FALSE(good.empty());
    // Another field baked in between, so the next load of "Main" has no mesh in memory to reuse and
    // goes to the file, as a new start does.
    engine::NavWorld& world = engine::NavWorld::Of(engine);
    engine::NavMeshGeometry other;
    other.AddQuad(glm::vec3(0.0f), glm::vec2(10.0f, 10.0f));
    ASSERT_TRUE(world.Bake(other));
    const int bakes = world.RecastBakeCount();

    test_support::MakeKeptMesh(file, GetParam().state, good, folder / "elsewhere");
    LoadMain();
    EXPECT_EQ(world.RecastBakeCount(), bakes + (GetParam().state == KeptMeshState::Whole ? 0 : 1));
    EXPECT_LE(cache->LastReadBytes(), engine::NavMeshCache::MaxFileBytes + 1);
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(test_support::ReadBytes(file), good);

    auto* melee = dynamic_cast<game::MeleeUnit*>(UnitOn(2));
    ASSERT_NE(melee, nullptr) << "the starting unit fights in melee";
    const glm::vec3 start = melee->Positon();
    Battle().StartBattle();
    RunSeconds(1.0f);
    EXPECT_GT(engine::Distance(melee->Positon(), start), 1.0f) << "the melee unit walks to its target";
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptNavMeshTest, ::testing::ValuesIn(test_support::KeptMeshCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
