#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/board/AssetsManager.h"
#include "game/board/Environnement.h"
#include "game/board/EnvironnementChangeControll.h"
#include "game/board/ParticleManager.h"
#include "game/board/SimpleCameraMove.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

using game::User;

class SceneServicesTest : public MainSceneFixture {};

TEST_F(SceneServicesTest, TheBattleCameraFramingDependsOnTheGrid) {
    for (bool expanded : {false, true}) {
        SCOPED_TRACE(expanded);
        User::SetExpandGrid(expanded);
        LoadMain();
        auto* camera = Find<game::SimpleCameraMove>();
        const glm::vec3 lobby = camera->GetTransform().LocalPosition();
        EXPECT_EQ(lobby, expanded ? camera->AlienateValue : layout.layout->camera.position);
        Battle().StartBattle();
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
    change->Change(static_cast<game::EnvironnementType>(7));
    EXPECT_TRUE(shown().empty());
}

TEST_F(SceneServicesTest, AParticleCopyPlaysAndIsGoneAfterItsDurationOfGameTime) {
    LoadMain();
    RunFrames(120);  // the starting unit's purchase effect is over
    auto* assets = Find<game::AssetsManager>();
    const game::ParticleTemplate* death = assets->GetParticle(game::AssetsManager::MachineDeathParticle);
    ASSERT_NE(death, nullptr);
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

}  // namespace
}  // namespace scene_test
