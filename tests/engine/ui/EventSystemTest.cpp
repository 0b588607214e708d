/*
 * Checks which control a tap reaches and when that tap becomes a click. The fixture stacks two
 * buttons on one spot, and their listeners append names to a shared list, so the list shows both
 * who was clicked and in what order. Tests then change sibling order, covers, canvas order or the
 * event system's state between taps. The rest deal with the listener list itself: removal, changes
 * made during a click, and owners that are destroyed.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Two buttons on the same spot in the middle of the screen; the later sibling is on top.
        under = &MakeButton("Under", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}});
        over = &MakeButton("Over", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}});
        under->AddListener([this] { clicks.push_back("Under"); });
        over->AddListener([this] { clicks.push_back("Over"); });
    }

    // The centre of a 1080 by 1920 screen, where both buttons lie. They span x 390 to 690 and y
    // 860 to 1060.
    const glm::vec2 middle{540, 960};
    Button* under = nullptr;
    Button* over = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, ATapReachesTheTopmostSiblingOnly) {
    Tap(middle);
    EXPECT_EQ((std::vector<std::string>{"Over"}), clicks);

    // Sibling order decides who is on top, so moving Under to the end swaps the two without
    // touching their rects.
    under->GetRectTransform().SetAsLastSibling();
    Tap(middle);
    EXPECT_EQ((std::vector<std::string>{"Over", "Under"}), clicks);

    under->GetGameObject().SetActive(false);  // a hidden control lets the tap through to the one below
    Tap(middle);
    EXPECT_EQ((std::vector<std::string>{"Over", "Under", "Over"}), clicks);

    Tap({20, 20});  // outside every control
    EXPECT_EQ(3u, clicks.size());
}

TEST_F(EventSystemTest, WhatCoversAControlDecidesWhetherItsTapIsTaken) {
    struct Case {
        const char* name;
        std::function<void(GameObject& cover)> setUp;
        std::vector<std::string> expected;
    };
    // An empty expected list means the cover swallowed the tap. A button that is not interactable
    // still does so: it doesn't click, but it doesn't pass the tap to Over either.
    const std::vector<Case> cases = {
        // A tutorial backdrop over the buttons swallows the tap.
        {"image", [](GameObject& cover) { cover.AddComponent<Image>(); }, {}},
        {"label", [](GameObject& cover) { cover.AddComponent<Label>()->SetText("x"); }, {"Over"}},
        {"image that lets taps through",
         [](GameObject& cover) { cover.AddComponent<Image>()->SetRaycastTarget(false); },
         {"Over"}},
        {"group that lets taps through",
         [](GameObject& cover) {
             cover.AddComponent<Image>();
             cover.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         {"Over"}},
        {"button that cannot react",
         [](GameObject& cover) {
             cover.AddComponent<Image>();
             cover.AddComponent<Button>()->SetInteractable(false);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        // Anchors from corner to corner with zero size make the cover fill the canvas. It is
        // created after the buttons, so it lies above them.
        GameObject& cover =
            Element(std::string("Cover ") + c.name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        c.setUp(cover);
        Tap(middle);
        EXPECT_EQ(c.expected, clicks);
        // Hidden so that it can't affect the next row; the image from the first row would
        // otherwise swallow the taps of the later ones.
        cover.SetActive(false);
    }
}

TEST_F(EventSystemTest, AHigherCanvasTakesTheTapFirst) {
    GameObject* popupCanvas = GetScene().CreateGameObject("Popup");
    popupCanvas->AddComponent<Canvas>()->SetSortingOrder(5);
    Button& popup = MakeButton("PopupButton", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                               &popupCanvas->GetTransform());
    popup.AddListener([this] { clicks.push_back("Popup"); });
    // The popup has order 5. At 10 the main canvas wins although the popup was created later, and
    // at 0 the popup wins, so sorting order outranks creation order.
    canvas->SetSortingOrder(10);
    Tap(middle);
    canvas->SetSortingOrder(0);
    Tap(middle);
    EXPECT_EQ((std::vector<std::string>{"Over", "Popup"}), clicks);
}

TEST_F(EventSystemTest, ADisabledEventSystemIgnoresTaps) {
    events->SetEnabled(false);
    Tap(middle);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(nullptr, EventSystem::Current(engine));

    // A press made while it was off does not click when it is back on for the release.
    Press(middle);
    events->SetEnabled(true);
    Release(middle);
    EXPECT_TRUE(clicks.empty());

    // Switched off in the middle of a tap: the release clicks nothing.
    Press(middle);
    EXPECT_TRUE(over->IsPressed());
    events->SetEnabled(false);
    // Disabling must clear the pressed look at once, with no frame in between. Turning the system
    // back on doesn't revive the press, so the release has nothing to complete.
    EXPECT_FALSE(over->IsPressed());
    events->SetEnabled(true);
    Release(middle);
    EXPECT_TRUE(clicks.empty());

    // A fresh tap shows that the cancelled presses left nothing behind that would block later
    // input.
    Tap(middle);
    EXPECT_EQ((std::vector<std::string>{"Over"}), clicks);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    Button& other = MakeButton("Other", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    other.AddListener([this] { clicks.push_back("Other"); });

    Press(middle);
    Release({100, 100});  // released on another button
    Press({100, 100});
    Release({1000, 1800});  // released on nothing
    EXPECT_TRUE(clicks.empty());

    // Sliding off keeps the press but drops the pressed look; coming back and releasing clicks.
    Press(middle);
    EXPECT_TRUE(over->IsPressed());
    // No scroll view is involved here, so the distance travelled does not cancel the press. What
    // counts is where the pointer is at release.
    MoveTo({1000, 1800});
    EXPECT_FALSE(over->IsPressed());
    MoveTo(middle + glm::vec2(100, 50));
    EXPECT_TRUE(over->IsPressed());
    Release(middle + glm::vec2(100, 50));
    EXPECT_FALSE(over->IsPressed());
    EXPECT_EQ((std::vector<std::string>{"Over"}), clicks);
}

TEST_F(EventSystemTest, APressAndReleaseInsideOneFrameClicks) {
    // Press and release are both reported in a single frame, with one step to handle them.
    // Comparing only whether the pointer is down from one frame to the next would miss this tap.
    engine.GetInput().SetFrameState(middle, false, true, true);
    Step();
    EXPECT_EQ((std::vector<std::string>{"Over"}), clicks);
}

TEST_F(EventSystemTest, ListenersRemovedByCodeNoLongerRun) {
    int second = 0;
    const Button::ListenerId id = over->AddListener([&second] { ++second; });
    Tap(middle);
    // The result tells whether the id was still registered: true the first time, false once it is
    // gone.
    EXPECT_TRUE(over->RemoveListener(id));
    EXPECT_FALSE(over->RemoveListener(id));
    Tap(middle);
    EXPECT_EQ(1, second);
    EXPECT_EQ((std::vector<std::string>{"Over", "Over"}), clicks);

    // This also removes the listener added in SetUp, so `clicks` stays at 2 while the button's own
    // count reaches 3.
    over->RemoveAllListeners();
    Tap(middle);
    EXPECT_EQ(2u, clicks.size());
    EXPECT_EQ(0, over->ListenerCount());
    EXPECT_EQ(3, over->ClickCount());  // the taps still landed
}

// Removes itself on its first click, as a one-off tutorial handler would.
TEST_F(EventSystemTest, AListenerMayRemoveItselfAndAddAnother) {
    int once = 0;
    int added = 0;
    Button::ListenerId self = 0;
    // The id is known only after AddListener returns, so `self` is captured by reference and read
    // at click time; a copy would still hold 0. The handler goes on using its captures after
    // removing itself, so the button must keep it alive until it returns.
    self = over->AddListener([&] {
        ++once;
        over->RemoveListener(self);
        over->AddListener([&added] { ++added; });  // first runs on the next click
    });
    Tap(middle);
    EXPECT_EQ(1, once);
    EXPECT_EQ(0, added);
    Tap(middle);
    EXPECT_EQ(1, once);
    EXPECT_EQ(1, added);
}

// Carries no behaviour; its lifetime is all the next test needs.
class Owner final : public Component {};

TEST_F(EventSystemTest, AListenerOfADestroyedOwnerIsSkipped) {
    Owner* owner = GetScene().CreateGameObject("Owner")->AddComponent<Owner>();
    int calls = 0;
    over->AddListener(owner, [&calls] { ++calls; });
    Tap(middle);
    // The listener is never removed by hand. Destroying the owner's object is enough to silence
    // it, while the button goes on taking taps.
    GetScene().Destroy(&owner->GetGameObject());
    Tap(middle);
    EXPECT_EQ(1, calls);
}

TEST_F(EventSystemTest, BotsFindControlsByNameAndTapTheirCentre) {
    // On this smaller screen `middle` is no longer the centre, so the taps go through control
    // names, which look up the current rect.
    engine.SetScreenSize({540, 960});
    Button& corner = MakeButton("Corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {160, 90}});
    corner.AddListener([this] { clicks.push_back("Corner"); });
    EXPECT_EQ(nullptr, events->FindControl("Missing"));
    TapControl("Corner");
    TapControl("Over");
    EXPECT_EQ((std::vector<std::string>{"Corner", "Over"}), clicks);
    EXPECT_EQ(&corner.GetGameObject(),
              events->RaycastTopmost(corner.GetRectTransform().ScreenRect().Center()));
}

}  // namespace
}  // namespace engine::testing
