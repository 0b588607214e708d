/*
 * Builds window controls with the UI kit in a test scene and checks their look and their place.
 * Colours come from a palette installed on the engine before any kit is made; positions come from
 * a table of named rects given to the kit by pointer. The first test uses a kit without that
 * table, the second one with it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::UiKit;

class UiKitTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        // The colours all differ, so a control that takes the wrong palette entry fails its check.
        palette.dimmer = {0.1f, 0.2f, 0.3f, 0.4f};
        palette.outline = {0.5f, 0.6f, 0.7f, 1.0f};
        palette.accept = {0.2f, 0.9f, 0.1f, 1.0f};
        game::ArtPalette::Install(engine, palette);
        game::UiRect wide;
        wide.anchor = {1.0f, 0.0f};
        // Only this rect has an anchor for wide screens; "Tall" leaves it unset to cover the other
        // branch.
        wide.wideAnchor = glm::vec2{0.0f, 1.0f};
        rects["Wide"] = wide;
        game::UiRect tall;
        tall.anchor = {0.5f, 1.0f};
        rects["Tall"] = tall;
        root = &GetScene().CreateGameObject("Root")->GetTransform();
    }

    game::ArtPalette palette;
    game::UiRects rects;
    engine::Transform* root = nullptr;
};

// Whatever the art data paints the windows with reaches every control: no look is fixed in the code.
TEST_F(UiKitTest, ControlsTakeTheirLookFromTheInstalledPalette) {
    const UiKit kit(GetScene());
    engine::GameObject* window = kit.Stretched("Window", *root);
    EXPECT_EQ(kit.Dimmer(*window)->Color(), palette.dimmer);
    EXPECT_TRUE(kit.Dimmer(*window)->RaycastTarget());

    engine::Button* button = kit.Button("Yes", window->GetTransform(), {}, palette.accept);
    const auto* look = button->GetComponent<engine::Image>();
    EXPECT_EQ(look->Sprite(), game::UiArt::Button);
    EXPECT_EQ(look->ImageType(), engine::Image::Type::Sliced);
    EXPECT_EQ(look->Color(), palette.accept);

    engine::Label* caption = kit.Caption(*button, "OK", 60.0f);
    // The caption's name is derived from its button's: "Yes" gives "YesLabel".
    EXPECT_EQ(caption->GetGameObject().Name(), "YesLabel");
    EXPECT_EQ(caption->Font(), UiKit::TitleFont);
    EXPECT_EQ(caption->OutlineColor(), palette.outline);
    engine::Label* amount = kit.TextIn("Amount", window->GetTransform(), "12", 40.0f);
    kit.AsMoney(*amount);
    EXPECT_EQ(amount->Icon(), game::UiArt::Coin);
    EXPECT_EQ(amount->OutlineColor(), palette.outline);
}

TEST_F(UiKitTest, PlacedControlsStandAtTheirRectAndAMissingOneIsNamed) {
    const UiKit kit(GetScene(), &rects);
    struct Case {
        const char* rect;
        bool movesWhenWide;
    };
    for (const Case& c : {Case{"Wide", true}, Case{"Tall", false}}) {
        SCOPED_TRACE(c.rect);
        engine::GameObject* object = kit.Placed(c.rect, *root);
        const auto& rect = *object->GetComponent<engine::RectTransform>();
        EXPECT_EQ(object->Name(), c.rect);
        // The pivot follows the anchor, so for "Wide" the control's own (1, 0) corner sits on the
        // same corner of its parent.
        EXPECT_EQ(rect.Pivot(), rects[c.rect].anchor);
        // The ordinary anchor applies at first even where a wide one is set: (1, 0) for "Wide",
        // not (0, 1).
        EXPECT_EQ(rect.AnchorMin(), rects[c.rect].anchor);
        // The component is added just for rects that have a wide anchor, so its absence on "Tall"
        // matters as much as its presence on "Wide".
        EXPECT_EQ(object->GetComponent<engine::AspectPlacement>() != nullptr, c.movesWhenWide);
    }
    EXPECT_EQ(kit.Placed("Tall", *root, "Renamed")->Name(), "Renamed");
    // Caught by hand because the message matters too: it must contain the name that was asked for.
    try {
        kit.Placed("Missing", *root);
        ADD_FAILURE() << "a missing rect placed something";
    } catch (const std::out_of_range& fault) {
        EXPECT_NE(std::string(fault.what()).find("Missing"), std::string::npos) << fault.what();
    }
    // A kit made without a table throws the same exception, even for a name the fixture's table
    // holds.
    EXPECT_THROW(UiKit(GetScene()).Rect("Tall"), std::out_of_range);
}

}  // namespace
