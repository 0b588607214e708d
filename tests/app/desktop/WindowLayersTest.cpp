/*
 * Opens the game's windows one at a time in the Main scene and judges the layering from captured
 * frames. One test compares the brightness of the HUD buttons with and without a window and
 * raycasts at their centres; the other counts coin-coloured and white pixels inside the money
 * labels. Both go through Opened, which asks for a reload of the scene after its capture, so
 * objects are looked up afresh in each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/CollectionWindow.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/collection/NewUnitPopup.h"
#include "game/content/UnitsData.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/scene/CollectionScene.h"
#include "game/scene/ExtrasScene.h"
#include "game/services/UiArt.h"
#include "game/ui/BonusPopup.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/WinWindow.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::MeanBrightness;
using test_desktop::PixelBox;

// A profile past the tutorial, with the lobby's buttons and the HUD's buttons all showing.
class WindowLayers : public test_desktop::DesktopSceneFixture {
protected:
    void SetUp() override {
        DesktopSceneFixture::SetUp();
        // The base set-up can end with no platform; the profile values are then not written.
        if (platform == nullptr) {
            return;
        }
        store.SetInt("Tutor", -1);
        store.SetFloat("Balance", 1234.0f);
    }

    // A frame with the window open, once it has finished opening; the scene is loaded again after, so
    // the next case starts with every window closed.
    engine::FrameImage Opened(const std::function<void()>& open) {
        open();
        const engine::FrameImage frame = Capture(40);
        engine->GetSceneManager().LoadScene("Main");
        return frame;
    }
    // Walks from the hit object up through its parents, so a hit on the named object itself or on
    // anything nested in it counts. A null hit never enters the loop and gives false.
    bool IsUnder(const engine::GameObject* hit, const char* name) const {
        for (const engine::Transform* at = hit != nullptr ? &hit->GetTransform() : nullptr; at != nullptr;
             at = at->Parent()) {
            if (at->GetGameObject().Name() == name) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WindowLayers, EveryWindowsDimmerCoversTheHudButtonsAndTakesTheirTaps) {
    struct Case {
        const char* window;
        std::function<void()> open;
    };
    // Each opener looks its window up when it is called. The scene is loaded again between cases,
    // so a pointer taken while this table is built would not outlast the first of them.
    const Case cases[] = {
        {game::ExtrasScene::SettingsWindowName, [this] { One<game::SettingsWindow>()->Show(); }},
        {game::CollectionScene::CollectionWindowName,
         [this] { One<game::CollectionWindow>()->Show(game::AttackType::Melee); }},
        {game::CollectionScene::NewUnitPopupName,
         [this] { One<game::NewUnitPopup>()->Show(*content->Units().units.front()); }},
        {game::CollectionScene::FreeUnitPopupName,
         [this] { One<game::FreeUnitPopup>()->Show(*content->Units().units.front(), [] {}); }},
        {game::ExtrasScene::BonusPopupName, [this] { (void)One<game::BonusPopup>()->Show(5); }},
        {"WinWindow", [this] { One<game::WinWindow>()->Show(true, 100.0f, [](float) {}); }},
        {"BayaktarUpgradeWindow", [this] { One<game::BayaktarUpgradeWindow>()->Show({}, {}); }},
    };
    const char* buttons[] = {game::ExtrasScene::SettingsButtonName,
                             game::CollectionScene::CollectionButtonName};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The baseline is taken anew in each case, before the window opens, so both brightness
        // values come from the same scene load.
        const engine::FrameImage clear = Capture(20);
        // The raycasts below expect to hit the window, so they rely on the reload requested in
        // Opened not taking effect before a later frame.
        const engine::FrameImage shaded = Opened(c.open);
        Keep(shaded, std::string("window_") + c.window + ".png");
        // Settings holds every control off while it opens, so the scene's event system is asked itself.
        const engine::EventSystem* events = One<engine::EventSystem>();
        ASSERT_NE(events, nullptr);
        for (const char* button : buttons) {
            SCOPED_TRACE(button);
            const PixelBox box = BoxOf(button, shaded.height).ClippedTo(shaded);
            // A button that is hidden or off the screen would clip to a tiny or empty box, whose
            // mean brightness proves nothing.
            ASSERT_GT(box.Area(), 100);
            // The dimmer has to take away more than 30% of the light: a button with a mean of 0.5
            // must fall below 0.35.
            EXPECT_LT(MeanBrightness(shaded, box), 0.7f * MeanBrightness(clear, box))
                << "drawn over the dimmer";
            // Box rows count down from the top of the image while the raycast takes y from the
            // bottom. In a frame 720 high, a box from row 100 to row 140 gives y = 720 - 120 =
            // 600.
            const glm::vec2 center((box.left + box.right) * 0.5f,
                                   shaded.height - (box.top + box.bottom) * 0.5f);
            const engine::GameObject* hit = events->RaycastTopmost(center);
            EXPECT_TRUE(IsUnder(hit, c.window)) << "a tap there reaches " << (hit ? hit->Name() : "nothing");
        }
    }
}

// Mean x of the box's pixels that pass the test, and how many did.
std::pair<float, int> Where(const engine::FrameImage& frame, PixelBox box,
                            const std::function<bool(glm::vec3)>& test) {
    box = box.ClippedTo(frame);
    double sum = 0.0;
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (test(glm::vec3(frame.Pixel(x, y)) / 255.0f)) {
                sum += x;
                ++count;
            }
        }
    }
    // With no matching pixel the mean is 0, which would pass for a place left of everything, so
    // callers must check the count as well.
    return {count > 0 ? static_cast<float>(sum / count) : 0.0f, count};
}

TEST_F(WindowLayers, EveryAmountOfMoneyHasACoinBeforeIt) {
    // Each screen's money labels, looked at with that screen up: the lobby's balance and both costs,
    // the result's reward and its claim, the bonus.
    struct Case {
        const char* screen;
        std::function<void()> open;
        // A name is listed as often as labels bearing it are expected, as with the two "Cost"
        // labels, because the number found is compared with the length of this list.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"lobby", [] {}, {"BalanceLabel", "Cost", "Cost"}},
        {"result",
         [this] { One<game::WinWindow>()->Show(true, 1500.0f, [](float) {}); },
         {"Reward", "Reward"}},
        {"bonus", [this] { (void)One<game::BonusPopup>()->Show(7); }, {"BonusRewardValueLabel"}},
    };
    // The two colour tests can't both accept a pixel: a coin pixel needs blue below 0.35, a text
    // pixel above 0.9. For example (0.95, 0.75, 0.2) is coin.
    const auto coin = [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.6f && c.g < 0.9f && c.b < 0.35f; };
    const auto text = [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Capture(20);
        const engine::FrameImage frame = Opened(c.open);
        Keep(frame, std::string("money_") + c.screen + ".png");
        std::vector<std::string> found;
        for (engine::Label* label : engine->GetScene().FindObjectsOfType<engine::Label>()) {
            const std::string& name = label->GetGameObject().Name();
            if (std::find(c.labels.begin(), c.labels.end(), name) == c.labels.end()) {
                continue;
            }
            found.push_back(name);
            SCOPED_TRACE(name + " \"" + label->Text() + "\"");
            EXPECT_EQ(label->Icon(), game::UiArt::Coin);
            const PixelBox box = PixelBox::Of(label->GetRectTransform(), frame.height);
            const auto [coinX, coinPixels] = Where(frame, box, coin);
            const auto [textX, textPixels] = Where(frame, box, text);
            // The counts are checked before the positions are compared, since an absent coin would
            // give a mean x of 0 and pass the order check.
            EXPECT_GT(coinPixels, 30) << "no coin in the label";
            EXPECT_GT(textPixels, 10) << "no amount in the label";
            EXPECT_LT(coinX, textX) << "the coin is not before the amount";
        }
        // Catches a label that is missing from the screen, for which the loop would have checked
        // nothing.
        EXPECT_EQ(found.size(), c.labels.size());
    }
}

}  // namespace
