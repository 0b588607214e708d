#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/collection/UIControll.h"
#include "game/content/GameContent.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::MeanBrightness;
using test_desktop::PixelBox;

class RevealScreenshot : public test_desktop::DesktopSceneFixture {};

// The card grows in over a screen already dimmed: in its first frame it is small, and without the
// dimming all around it would look like a picture standing on the field.
TEST_F(RevealScreenshot, TheScreenIsDimmedFromTheCardsFirstFrame) {
    const engine::FrameImage lobby = Capture(30);
    auto* control = engine->GetScene().FindObjectOfType<game::UIControll>(true);
    ASSERT_NE(control, nullptr);
    control->ShowNewUnitCallback(*content->FindUnit("CLEAVER"), nullptr);
    const engine::FrameImage first = Capture(1);
    Keep(first, "reveal_first_frame.png");
    Keep(Capture(30), "reveal_open.png");
    // Beside the board and below the fight button: the field, bright in the lobby.
    for (const PixelBox box : {PixelBox{0, 330, 90, 560}, PixelBox{0, 700, lobby.width, lobby.height}}) {
        const float before = MeanBrightness(lobby, box);
        ASSERT_GT(before, 0.05f);
        EXPECT_LT(MeanBrightness(first, box), before * 0.5f)
            << "not dimmed at " << box.left << "," << box.top;
    }
}

}  // namespace
