/*
 * Drives images, an input field and a scroll view through simulated frames and checks what they
 * hold afterwards. Each fixture builds its small screen in SetUp, after the base fixture's own. A
 * test then taps, types, drags or turns the wheel through the engine's input, steps frames so that
 * the event system delivers it, and reads the controls back. Listeners write into vectors and
 * counters of the fixture, so a test can tell how often something fired and with what value.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextInput.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

using ImageTest = UiTest;

// Out-of-range values land on the nearer end, and the infinities do too. NaN is the case to watch:
// it compares false with everything, so a clamp made of plain comparisons can hand it back
// unchanged, while here it must come out as 0.
TEST_F(ImageTest, FillAmountClampsToZeroToOne) {
    Image* bar = Element("Bar", {}).AddComponent<Image>();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<float, float>> cases = {
        {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
        {1.7f, 1.0f},   {inf, 1.0f},  {-inf, 0.0f}, {nan, 0.0f},
    };
    for (auto [in, out] : cases) {
        // The input goes into the failure message, since all the cases share one expectation.
        SCOPED_TRACE(in);
        bar->SetFillAmount(in);
        EXPECT_EQ(out, bar->FillAmount());
    }
}

// The charge bar drains through the tween package's fill-amount tween.
TEST_F(ImageTest, AFillTweenDrivesTheImage) {
    Image* bar = Element("Charge", {}).AddComponent<Image>();
    bar->SetImageType(Image::Type::Filled);
    // Half the tween's 0.5 seconds pass in the first 15 steps, so a linear run from a full bar to
    // 0 must read 0.5 there. The second 15 steps reach the end, where the value must be exactly 0,
    // with no rounding left over.
    TweenManager::Of(engine).FillAmount(*bar, 0.0f, 0.5f).SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(0.5f, bar->FillAmount(), 1e-4f);
    Step(15);
    EXPECT_EQ(0.0f, bar->FillAmount());
}

TEST_F(ImageTest, NativeSizeTakesTheSpriteSizeWhenKnown) {
    // Both anchors are the same point, so the rect's size is just the last pair, 10 by 10, and the
    // parent's size does not enter into it.
    Image* icon = Element("Icon", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}).AddComponent<Image>();
    icon->SetSprite("coin");
    icon->SetNativeSize();  // size unknown: nothing changes
    EXPECT_EQ(glm::vec2(10, 10), icon->GetRectTransform().Rect().Size());
    icon->SetSpriteSize({128, 64});
    icon->SetNativeSize();
    EXPECT_EQ(glm::vec2(128, 64), icon->GetRectTransform().Rect().Size());
}

// A gold field 300 units above the middle of the screen and an Apply button 300 below it, far
// enough apart that a tap on one never lands on the other.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject& object =
            Element("GoldField", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {600, 100}});
        object.AddComponent<Image>();
        field = object.AddComponent<InputField>();
        text = Element("Text", {}, &object.GetTransform()).AddComponent<Label>();
        placeholder = Element("Placeholder", {}, &object.GetTransform()).AddComponent<Label>();
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        apply = &MakeButton("Apply", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {300, 100}});
        // The field is read at the moment of the click, so applied shows whether the edit had
        // already ended in the right order by then.
        apply->AddListener([this] { applied.push_back(field->Text()); });
        endEdit = field->OnEndEdit().Subscribe([this](const std::string& value) { ended.push_back(value); });
    }

    // Typed between frames, delivered in the next frame's input phase.
    void Type(const std::string& utf8) {
        // Queues the text and then runs one frame. Two calls therefore arrive in two separate
        // frames; a test that needs several inputs in the same frame talks to TextInput directly.
        TextInput::Of(engine).Type(utf8);
        Step();
    }

    InputField* field = nullptr;
    Label* text = nullptr;
    Label* placeholder = nullptr;
    Button* apply = nullptr;
    std::vector<std::string> applied;
    std::vector<std::string> ended;
    // Declared after the vectors, so it is destroyed before the one its callback writes to.
    Subscription endEdit;
};

TEST_F(InputFieldTest, TypedTextGoesIntoTheFocusedFieldAndTheButtonReadsIt) {
    Type("99");  // nothing focused: dropped, not saved for later
    EXPECT_TRUE(field->Text().empty());
    EXPECT_TRUE(placeholder->GetGameObject().ActiveSelf());

    TapControl("GoldField");
    EXPECT_TRUE(field->IsFocused());
    // The second chunk is appended to the first, not put in its place: "15" and then "00" give
    // "1500". The label follows the field's text, and the placeholder hides as soon as there is
    // some.
    Type("15");
    Type("00");
    EXPECT_EQ("1500", field->Text());
    EXPECT_EQ("1500", text->Text());
    EXPECT_FALSE(placeholder->GetGameObject().ActiveSelf());

    TapControl("Apply");  // the tap on the button ends the edit before the button reads the field
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ((std::vector<std::string>{"1500"}), ended);
    EXPECT_EQ((std::vector<std::string>{"1500"}), applied);

    Type("7");  // no longer focused
    EXPECT_EQ("1500", field->Text());
}

// Editing works on UTF-8 characters rather than bytes. Taking one byte off the end of this text
// would leave a lone \xC3 behind "Tank".
TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndEnterEndsTheEdit) {
    TapControl("GoldField");
    Type("Tank\xC3\xA9");  // ends with a two-byte character
    TextInput::Of(engine).Backspace();
    Step();
    EXPECT_EQ("Tank", field->Text());

    // All three inputs wait for the same step and are handled in the order they were queued: A
    // joins the text, Submit ends the edit, and B finds no focused field.
    TextInput& typed = TextInput::Of(engine);
    typed.Type("A");
    typed.Submit();
    typed.Type("B");  // after Enter, in the same frame: goes nowhere
    Step();
    EXPECT_EQ("TankA", field->Text());
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ((std::vector<std::string>{"TankA"}), ended);
}

// Each case types its strings one frame at a time and compares the final text. Integer keeps
// digits, and a minus only at the very start: "1a5" gives 15, "-0" adds just the 0, and the last
// "0" makes 1500. A limit of 0 means no limit, as that four-digit result shows. With a limit of 3,
// two accented letters count as two characters although they take four bytes, so x still fits and
// y does not.
TEST_F(InputFieldTest, ContentTypeAndLimitFilterWhatGetsIn) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        std::size_t limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"integer", InputField::ContentType::Integer, 0, {"1a5", "-0", "0"}, "1500"},
        {"leading minus", InputField::ContentType::Integer, 0, {"-", "2-"}, "-2"},
        {"control bytes and broken sequences",
         InputField::ContentType::Standard,
         0,
         {"a\tb\n", "\xC3", "c"},
         "abc"},
        {"limit in characters",
         InputField::ContentType::Standard,
         3,
         {"\xC3\xA9\xC3\xA9", "xy"},
         "\xC3\xA9\xC3\xA9x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one field, so the text is emptied before the new type and limit are set;
        // otherwise the previous case's result would count towards this one.
        field->SetText("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->ActivateInputField();
        for (const std::string& typed : c.typed) {
            Type(typed);
        }
        EXPECT_EQ(c.expected, field->Text());
        // Ends the edit so that the next case starts on an unfocused field.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, ADisabledEventSystemTakesNoTyping) {
    TapControl("GoldField");
    // Typing that arrives while the system is off is lost rather than held back, so "12" never
    // shows up. Focus survives the pause: the "3" goes in without another tap.
    events->SetEnabled(false);
    Type("12");
    events->SetEnabled(true);
    Type("3");
    EXPECT_EQ("3", field->Text());
}

// The list is 600 units taller than its view, and that 600 is the divisor in the expectations
// below: scrolling by d units changes the normalised position by d / 600.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A 1000-unit tall list in a 400-unit tall view in the middle of the screen.
        GameObject& view = Element("View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
        view.AddComponent<Image>();
        scroll = view.AddComponent<ScrollRect>();
        // Anchored along the view's top edge with its pivot there, the list takes the view's
        // width, because its own x size is 0, and hangs 1000 units down from the top.
        GameObject& list =
            Element("List", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}}, &view.GetTransform());
        content = &RectOf(list);
        scroll->SetContent(content);
        // An item at the top of the list, and one 800 units down, out of view at first.
        item = &MakeButton("TopItem", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}}, &list.GetTransform());
        item->AddListener([this] { ++itemClicks; });
        lowItem =
            &MakeButton("LowItem", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -800}, {0, 100}}, &list.GetTransform());
        lowItem->AddListener([this] { ++lowClicks; });
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    Button* lowItem = nullptr;
    int itemClicks = 0;
    int lowClicks = 0;
};

// 1 is the top of the list and 0 the bottom. Halfway, the list's top edge stands 300 units above
// the view's, half of the 600 it can travel. Values outside the range are clamped, so 7 reads back
// as 1.
TEST_F(ScrollRectTest, NormalisedPositionMovesTheContentBetweenItsEnds) {
    const UIRect view = scroll->Viewport()->Rect();  // (240, 760) .. (840, 1160)
    EXPECT_FLOAT_EQ(1.0f, scroll->VerticalNormalizedPosition());
    EXPECT_FLOAT_EQ(view.Max().y, content->Rect().Max().y);

    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(view.Min().y, content->Rect().Min().y);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(0.5f, scroll->VerticalNormalizedPosition());
    EXPECT_FLOAT_EQ(view.Max().y + 300.0f, content->Rect().Max().y);
    scroll->SetVerticalNormalizedPosition(7.0f);
    EXPECT_FLOAT_EQ(1.0f, scroll->VerticalNormalizedPosition());

    // A short list has nothing to scroll and sits at the top.
    content->SetSizeDelta({0, 300});
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(1.0f, scroll->VerticalNormalizedPosition());
    EXPECT_FLOAT_EQ(view.Max().y, content->Rect().Max().y);
}

// A press that starts on an item becomes a scroll once it moves far enough. The item then loses
// its pressed look and must not count a click on release.
TEST_F(ScrollRectTest, DraggingScrollsWithinBoundsAndIsNoTap) {
    const glm::vec2 start = item->GetRectTransform().ScreenRect().Center();
    Press(start);
    MoveTo(start + glm::vec2(0, 5));  // under the threshold: still a tap
    EXPECT_TRUE(item->IsPressed());
    MoveTo(start + glm::vec2(0, 200));  // dragging up shows the lower part of the list
    EXPECT_FALSE(item->IsPressed());
    EXPECT_TRUE(scroll->IsDragging());
    // The whole 200 units since the press count, including the first few under the threshold.
    EXPECT_FLOAT_EQ(1.0f - 200.0f / 600.0f, scroll->VerticalNormalizedPosition());
    MoveTo(start + glm::vec2(0, 5000));  // held at the bottom end
    EXPECT_FLOAT_EQ(0.0f, scroll->VerticalNormalizedPosition());
    Release(start + glm::vec2(0, 5000));
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(0, itemClicks);

    // The low item has scrolled into view and takes a plain tap.
    Tap(lowItem->GetRectTransform().ScreenRect().Center());
    EXPECT_EQ(1, lowClicks);
}

// The mouse wheel over the view scrolls it a step a notch, within bounds; over anything else it does
// nothing.
TEST_F(ScrollRectTest, TheWheelOverTheViewScrollsIt) {
    const glm::vec2 inside = scroll->Viewport()->ScreenRect().Center();
    // One turn of the wheel with the button up. The delta is set for a single step and then
    // zeroed, so that the following step does not scroll again.
    auto turn = [&](glm::vec2 at, float notches) {
        SetPointer(at, false);
        engine.GetInput().SetScrollDelta({0.0f, notches});
        Step();
        engine.GetInput().SetScrollDelta({0.0f, 0.0f});
        Step();
    };
    turn(inside, -1.0f);  // towards the user: the list's lower part comes up
    EXPECT_FLOAT_EQ(1.0f - ScrollRect::WheelStep / 600.0f, scroll->VerticalNormalizedPosition());
    turn(inside, -10.0f);
    EXPECT_FLOAT_EQ(0.0f, scroll->VerticalNormalizedPosition());
    // The view stands at the bottom here, so an upward turn is the one that would show if it got
    // through; a downward turn would be hidden by the clamp.
    turn({5.0f, 5.0f}, 3.0f);  // outside the view
    EXPECT_FLOAT_EQ(0.0f, scroll->VerticalNormalizedPosition());
    turn(inside, 1.0f);
    EXPECT_FLOAT_EQ(ScrollRect::WheelStep / 600.0f, scroll->VerticalNormalizedPosition());
}

TEST_F(ScrollRectTest, ContentOutsideTheViewportTakesNoTaps) {
    const glm::vec2 hidden = lowItem->GetRectTransform().ScreenRect().Center();  // below the view
    // Stops the test if the layout ever brings the item into view, since the tap below would then
    // prove nothing. The item's centre is 850 units below the list's top, and the view shows only
    // the first 400.
    ASSERT_FALSE(scroll->Viewport()->ScreenRect().Contains(hidden));
    Tap(hidden);
    EXPECT_EQ(0, lowClicks);
    Tap(item->GetRectTransform().ScreenRect().Center());
    EXPECT_EQ(1, itemClicks);
}

}  // namespace
}  // namespace engine::testing
