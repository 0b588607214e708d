/*
 * Drives the settings window by scripted taps and compares three things: the flags in game::User
 * and the store, the reported events, and what the switches show. A tap writes its flag and sends
 * its event at once, while the dot only travels afterwards, so the tests read the flags straight
 * away and run extra time before checking a dot. The window ignores taps until its opening tween
 * and a further hold have passed, hence most tests begin with OpenAndWait.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/InputProvider.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/ExtrasScene.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/ToggleButton.h"
#include "tests/game/ui/ExtrasFixture.h"

namespace extras_test {
namespace {

class SettingsWindowTest : public ExtrasFixture {
protected:
    // The control must exist in the scene, as the search result is dereferenced unchecked; the
    // same goes for Dot.
    game::ToggleButton& Toggle(const char* name) { return *FindOn<game::ToggleButton>(name); }
    engine::RectTransform& Dot(const char* name) {
        // A switch's dot is found by the switch's own name plus a suffix, so "SoundToggle" leads
        // to "SoundToggleDot".
        return *FindOn<engine::RectTransform>(std::string(name) + "Dot");
    }
    float DotX(const char* name) { return Dot(name).AnchoredPosition().x; }
    glm::vec4 DotColor(const char* name) { return Dot(name).GetComponent<engine::Image>()->Color(); }
    // Counted from the opening: the tween runs first, then the input hold, and taps are dropped
    // through both.
    float HoldSeconds() const {
        return layout.layout->extras.settings.tweenDuration + game::SettingsWindow::InputHoldAfterOpen;
    }
    // Opens through the lobby's button and waits until the window takes taps.
    void OpenAndWait() {
        TapControl(game::ExtrasScene::SettingsButtonName);
        RunSeconds(HoldSeconds() + 0.1f);
    }
    // Holds only for a dot at rest. The position may be off by ArriveDistance, but the colour must
    // match exactly, so let the motion finish before calling this.
    void ExpectDotAt(const char* name, bool on) {
        const auto& settings = layout.layout->extras.settings;
        EXPECT_NEAR(DotX(name), on ? settings.toggleOnX : settings.toggleOffX,
                    game::ToggleButton::ArriveDistance)
            << name;
        EXPECT_EQ(DotColor(name), on ? settings.toggleOnColor : settings.toggleOffColor) << name;
        EXPECT_FALSE(Toggle(name).IsMoving()) << name;
    }
};

TEST_F(SettingsWindowTest, ANewProfileOpensWithBothSwitchesOnAndHoldsTheBoardOff) {
    EXPECT_FALSE(Shown(game::ExtrasScene::SettingsWindowName));
    OpenAndWait();
    EXPECT_TRUE(Shown(game::ExtrasScene::SettingsWindowName));
    EXPECT_TRUE(game::InputProvider::isUIShown);
    EXPECT_TRUE(Toggle("SoundToggle").IsOn());
    EXPECT_TRUE(Toggle("VibrationToggle").IsOn());
    ExpectDotAt("SoundToggle", true);
    ExpectDotAt("VibrationToggle", true);

    TapControl("SettingsCloseButton");
    // The window stays shown while its closing tween plays; the extra 0.1 s carries the check past
    // its end.
    RunSeconds(layout.layout->extras.settings.tweenDuration + 0.1f);
    EXPECT_FALSE(Shown(game::ExtrasScene::SettingsWindowName));
    EXPECT_FALSE(game::InputProvider::isUIShown);
}

// The button belongs to the lobby: in battle it would cover the battle bar and the result window.
TEST_F(SettingsWindowTest, TheButtonLeavesTheScreenWhenTheBattleStarts) {
    EXPECT_TRUE(Shown(game::ExtrasScene::SettingsButtonName));
    // Raising the event directly spares the test from setting up a battle; the button has one
    // frame to react.
    game::BattleManager::OnBattleStart.Invoke();
    RunFrames(1);
    EXPECT_FALSE(Shown(game::ExtrasScene::SettingsButtonName));
}

TEST_F(SettingsWindowTest, ASwitchStoresItsFlagAtOnceAndReportsTheNewState) {
    struct Case {
        const char* toggle;
        // Read below with a default of -1, so a key that was never written fails the check instead
        // of passing for 0.
        const char* key;
        // Ends in a space because the new state is appended: "SoundToggle " and "False" make
        // "SoundToggle False".
        const char* event;
        bool (*read)();
    };
    const Case cases[] = {
        {"SoundToggle", "Sound", "SoundToggle ", &game::User::IsSoundOn},
        {"VibrationToggle", "Vibro", "VibrationToggle ", &game::User::IsVibrationOn},
    };
    OpenAndWait();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        // Without this the second switch would find the two events of the first one in its exact
        // comparison.
        analytics->events.clear();
        engine::RectTransform* control = Events().FindControl(c.toggle);
        ASSERT_NE(control, nullptr);
        // Pressed and released by hand so that exactly two frames pass before the flag and the dot
        // are read.
        platform.Press(control->ScreenRect().Center());
        RunFrames(1);
        platform.Release();
        RunFrames(1);
        // Stored in the frame of the tap, before the dot has got anywhere.
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.read());
        EXPECT_TRUE(Toggle(c.toggle).IsMoving());
        EXPECT_EQ(DesignIds(), std::vector<std::string>{std::string(c.event) + "False"});
        RunSeconds(1.0f);
        ExpectDotAt(c.toggle, false);

        // The events are not cleared between the two taps, so the list must now hold both states
        // in the order they were set.
        TapControl(c.toggle);
        EXPECT_EQ(store.GetInt(c.key, -1), 1);
        EXPECT_EQ(DesignIds(),
                  (std::vector<std::string>{std::string(c.event) + "False", std::string(c.event) + "True"}));
        RunSeconds(1.0f);
        ExpectDotAt(c.toggle, true);
    }
}

TEST_F(SettingsWindowTest, TapsDuringTheOpeningAndHalfASecondAfterItDoNothing) {
    TapControl(game::ExtrasScene::SettingsButtonName);
    const float opened = engine.GetTime().GameTime();
    const float tween = layout.layout->extras.settings.tweenDuration;
    // The animation is over, so the controls stand where they are tapped; the hold is not.
    RunSeconds(tween + 0.1f);
    TapControl("SoundToggle");
    TapControl("SettingsCloseButton");
    RunSeconds(0.2f);
    TapControl("VibrationToggle");
    // Guards the test itself: if the hold had already run out, the checks below would say nothing
    // about ignored taps.
    ASSERT_LT(engine.GetTime().GameTime() - opened, HoldSeconds());
    EXPECT_TRUE(game::User::IsSoundOn());
    EXPECT_TRUE(game::User::IsVibrationOn());
    EXPECT_TRUE(DesignIds().empty());
    // The waits after the tween now add up to 0.1 + 0.2 + 0.2 = 0.5 s, and the frames spent on the
    // taps carry the clock past the hold. The window still being shown proves that the early close
    // tap was dropped and not merely delayed.
    RunSeconds(0.2f);
    EXPECT_TRUE(Shown(game::ExtrasScene::SettingsWindowName));

    TapControl("SoundToggle");
    EXPECT_FALSE(game::User::IsSoundOn());
}

TEST_F(SettingsWindowTest, ReopeningAfterClosingMidMotionMovesBothDotsToTheStoredStates) {
    OpenAndWait();
    TapControl("SoundToggle");
    TapControl("SettingsBackButton");
    // Closing does not stop the dot by itself; it keeps moving until the window is deactivated.
    EXPECT_TRUE(Toggle("SoundToggle").IsMoving());
    RunSeconds(layout.layout->extras.settings.tweenDuration + 0.05f);
    ASSERT_FALSE(Shown(game::ExtrasScene::SettingsWindowName));
    // Stopped on the way to off by the window's deactivation.
    EXPECT_GT(std::abs(DotX("SoundToggle") - layout.layout->extras.settings.toggleOffX),
              game::ToggleButton::ArriveDistance);
    EXPECT_FALSE(Toggle("SoundToggle").IsMoving());
    // Stored meanwhile (another window may have changed them).
    game::User::SetIsSoundOn(true);
    // Both flags now differ from where the dots were last headed: sound was on its way to off,
    // vibration rested at on. Each dot therefore has to move when the window opens.
    game::User::SetIsVibrationOn(false);

    OpenAndWait();
    ExpectDotAt("SoundToggle", true);
    ExpectDotAt("VibrationToggle", false);
    // Moving a dot to match the stored state must not count as a tap and flip the flag.
    EXPECT_FALSE(game::User::IsVibrationOn());
}

TEST_F(SettingsWindowTest, ASecondTapBeforeTheDotArrivesTurnsTheDotRound) {
    OpenAndWait();
    TapControl("SoundToggle");
    TapControl("SoundToggle");
    // Two taps store off and then on, so the flag is back to on while the dot has yet to settle.
    EXPECT_TRUE(game::User::IsSoundOn());
    RunSeconds(1.0f);
    ExpectDotAt("SoundToggle", true);
}

}  // namespace
}  // namespace extras_test
