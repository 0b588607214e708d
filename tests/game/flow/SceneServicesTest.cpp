/*
 * Loads the main scene through the fixture and checks parts of it as they run: the camera's move
 * into battle, the one active environment, and the life and reuse of particle copies. Each test
 * calls LoadMain before it looks anything up with Find. Time passes through RunFrames, so waits
 * are counted in frames, at about 60 to a second of real time.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/board/Environnement.h"
#include "game/board/EnvironnementChangeControll.h"
#include "game/board/SimpleCameraMove.h"
#include "game/units/AssetsManager.h"
#include "game/units/ParticleManager.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

using game::User;

class SceneServicesTest : public MainSceneFixture {};

TEST_F(SceneServicesTest, TheBattleCameraFramingDependsOnTheGrid) {
    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded);
        // Set before the load, because the lobby position read below already depends on the grid.
        User::SetExpandGrid(expanded);
        LoadMain();
        auto* camera = Find<game::SimpleCameraMove>();
        const glm::vec3 lobby = camera->GetTransform().LocalPosition();
        EXPECT_EQ(lobby, expanded ? camera->AlienateValue : layout.layout->camera.position);
        Battle().StartBattle();
        // At 30 frames the camera must have left the lobby point; at 30 + 31 = 61, just over a
        // second, it must have arrived.
        RunFrames(30);
        EXPECT_FALSE(engine::ApproximatelyEqual(camera->GetTransform().LocalPosition(), lobby));
        RunFrames(31);
        EXPECT_TRUE(engine::ApproximatelyEqual(camera->GetTransform().LocalPosition(),
                                               expanded ? camera->AlienateScaleValue : camera->CloserValue));
    }
}

TEST_F(SceneServicesTest, TheLevelsEnvironmentIsTheOnlyOneShown) {
    LoadMain();
    auto* change = Find<game::EnvironnementChangeControll>();
    // Searches the scene again on each call, so the result follows every Change. It lists active
    // variants one by one, so two active ones would fail the comparison even if their types were
    // equal.
    const auto shown = [this] {
        std::vector<game::EnvironnementType> types;
        for (auto* variant : engine.GetScene().FindObjectsOfType<game::Environnement>(true)) {
            if (variant->GetGameObject().ActiveSelf()) {
                types.push_back(variant->EnvironnementType);
            }
        }
        return types;
    };
    EXPECT_EQ(shown(), std::vector<game::EnvironnementType>{game::EnvironnementType::Default});
    change->Change(game::EnvironnementType::Snow);
    EXPECT_EQ(shown(), std::vector<game::EnvironnementType>{game::EnvironnementType::Snow});
    // A value outside the variants hides the Snow one as well, instead of leaving the last choice
    // on.
    change->Change(static_cast<game::EnvironnementType>(7));
    EXPECT_TRUE(shown().empty());
}

TEST_F(SceneServicesTest, AParticleCopyPlaysAndIsGoneAfterItsDurationOfGameTime) {
    LoadMain();
    RunFrames(120);  // the starting unit's purchase effect is over
    auto* assets = Find<game::AssetsManager>();
    const game::ParticleTemplate* death = assets->GetParticle(game::AssetsManager::MachineDeathParticle);
    ASSERT_NE(death, nullptr);
    // The frame counts below rest on these two seconds: at half speed they take 4 s of real time,
    // or 240 frames, which lies between the checks at 235 and 245.
    ASSERT_FLOAT_EQ(death->duration, 2.0f);
    engine.GetTime().SetTimeScale(0.5f);
    Find<game::ParticleManager>()->Play({1.0f, 2.0f, 3.0f}, death);
    const auto copies = [this] {
        return engine.GetScene().FindObjectsOfType<engine::ParticleSystem>().size();
    };
    ASSERT_EQ(copies(), 1u);
    EXPECT_TRUE(engine.GetScene().FindObjectOfType<engine::ParticleSystem>()->IsPlaying());
    RunFrames(235);  // 3.9 s of real time, 1.96 s of game time
    EXPECT_EQ(copies(), 1u);
    RunFrames(10);
    EXPECT_EQ(copies(), 0u);
}

TEST_F(SceneServicesTest, AParticleCopyWhoseTimeIsOverPlaysAgainAsANewOne) {
    LoadMain();
    RunFrames(120);
    auto* assets = Find<game::AssetsManager>();
    auto* manager = Find<game::ParticleManager>();
    const game::ParticleTemplate* hit = assets->GetParticle(game::AssetsManager::RemoveUnitParticle);
    ASSERT_NE(hit, nullptr);
    // The baseline holds copies pooled before this test's first Play, so the later checks count
    // only what the test adds.
    const std::size_t kept = manager->PoolSize();
    manager->Play({1.0f, 2.0f, 3.0f}, hit);
    const engine::Ref<engine::ParticleSystem> first(
        engine.GetScene().FindObjectOfType<engine::ParticleSystem>());
    ASSERT_TRUE(first);
    RunFrames(30);
    ASSERT_GT(first->ParticleCount(), 0);
    RunFrames(40);  // its second is over
    ASSERT_FALSE(first->GetGameObject().ActiveInHierarchy());

    // Played again elsewhere, next to a copy made new for the same template.
    const glm::vec3 there{-4.0f, 0.5f, 2.0f};
    manager->Play(there, hit);
    manager->Play(there, hit);
    // The earlier reference is empty once its copy is played again, so whoever still holds it
    // cannot reach the new effect.
    EXPECT_FALSE(first);
    const auto playing = engine.GetScene().FindObjectsOfType<engine::ParticleSystem>();
    ASSERT_EQ(playing.size(), 2u);
    // Three plays add two copies: the second play takes up the finished one, and the third finds
    // it busy.
    EXPECT_EQ(manager->PoolSize(), kept + 2);
    for (const engine::ParticleSystem* system : playing) {
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_EQ(system->Time(), 0.0f);
        EXPECT_EQ(system->GetTransform().Position(), there);
        EXPECT_EQ(system->ParticleCount(), playing.front()->ParticleCount());
        EXPECT_EQ(system->GetGameObject().Name(), hit->name);
        // A particle left over from the first play would still be near {1, 2, 3}.
        for (const engine::Particle& particle : system->Particles()) {
            EXPECT_EQ(particle.position, there);
        }
    }
    RunFrames(20);
    EXPECT_EQ(playing[0]->ParticleCount(), playing[1]->ParticleCount());

    // A steady stream of effects keeps as many copies as play at once, and no more come.
    std::size_t warm = 0;
    for (int i = 0; i < 100; ++i) {
        manager->Play(there, hit);
        RunFrames(30);  // two play at once at most: each lasts a second
        // Sampled once, after eleven plays; the other 89 must not enlarge the pool.
        warm = i == 10 ? manager->PoolSize() : warm;
    }
    EXPECT_EQ(manager->PoolSize(), warm);
    EXPECT_LE(warm, kept + 4);  // the stream's first two came while the pair above still played
}

}  // namespace
}  // namespace scene_test
