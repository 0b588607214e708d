/*
 * Checks that repeated taps in the screen's corner open the developer panel only when devTools is
 * set, even though the layout data enables it in both cases. The fixture loads the game data with
 * the tested option, starts the main scene over an in-memory profile, and the test then taps and
 * looks for the panel's close button.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/GameData.h"
#include "app/Options.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "game/profile/User.h"
#include "game/scene/ExtrasScene.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The shipped data, which switches the developer panel on, played as the given build would play it.
class DevPanel : public test_support::HeadlessFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        app::Options options;
        options.assetsDir = MF_ASSETS_DIR;
        options.devTools = GetParam();
        data = app::LoadGameData(options);
        ASSERT_TRUE(data.has_value());
        // Read straight from the layout file, without the options, so the case with devTools off
        // cannot pass merely because the data disables the panel.
        ASSERT_TRUE(dataSaysOn());
        game::User::SetStore(&store);
        game::User::SetTutorStage(-1);
        game::GameScenes::Register(engine, *data->content, data->layout, false);
        engine.GetSceneManager().LoadScene(game::MainScene::Name);
        RunFrames(2);
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        // The store is a member of this fixture, so the profile must let go of its pointer before
        // the fixture is destroyed.
        game::User::SetStore(nullptr);
    }
    static bool dataSaysOn() {
        auto layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        return layout.Ok() && layout.layout->extras.cheatMenu.enabled;
    }
    bool PanelShown() {
        return engine::EventSystem::Current(engine)->FindControl("CheatCloseButton") != nullptr;
    }

    engine::MemoryPreferenceStore store;
    std::optional<app::GameData> data;
};

TEST_P(DevPanel, OpensOnFiveQuickCornerTapsOnlyWhereTheBuildAllowsIt) {
    const bool allowed = GetParam();
    // Screen y grows upward from the bottom, so a 200 by 100 opener is tapped at (50, 1895).
    const auto& menu = data->layout.extras.cheatMenu;
    // Where a player's finger would go: just inside the screen's top-left corner.
    const glm::vec2 corner(menu.openerSize.x * 0.25f, 1920.0f - menu.openerSize.y * 0.25f);
    // The tap count comes from the layout, so the test follows a change in the data.
    for (int tap = 0; tap < menu.openTaps; ++tap) {
        Tap(corner);
        RunSeconds(0.1f);
    }
    EXPECT_EQ(PanelShown(), allowed);
}

INSTANTIATE_TEST_SUITE_P(Builds, DevPanel, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DevTools" : "PlayersBuild";
                         });

}  // namespace
