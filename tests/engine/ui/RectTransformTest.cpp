/*
 * Checks how anchors, pivots, offsets and scales turn into rectangles on the canvas and on the
 * screen. The first test works out the canvas scale from plain screen sizes. The others build
 * elements through the fixture and compare their rectangles with numbers worked by hand from a
 * canvas of 1080 by 1920 units, some reading the same elements again after the screen or a scale
 * has changed. The last test leaves geometry for the order in which graphics are drawn.
 */
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// The factor is the smaller of width / 1080 and height / 1920, and the canvas size is the screen
// divided by it. For 720x1920 the ratios are 0.667 and 1, so the factor is 0.667 and the height
// becomes 1920 / 0.667 = 2880 units.
TEST(CanvasScale, MatchesTheSmallerRatioToTheReference) {
    struct Case {
        glm::ivec2 screen;
        float factor;
        glm::vec2 size;
    };
    const std::vector<Case> cases = {
        {{1080, 1920}, 1.0f, {1080.0f, 1920.0f}},
        {{540, 960}, 0.5f, {1080.0f, 1920.0f}},    // the desktop window
        {{1080, 2400}, 1.0f, {1080.0f, 2400.0f}},  // a taller phone gets more height
        {{1440, 1920}, 1.0f, {1440.0f, 1920.0f}},  // a wider screen gets more width
        {{720, 1920}, 720.0f / 1080.0f, {1080.0f, 2880.0f}},
        {{0, 0}, 1.0f, {1080.0f, 1920.0f}},  // no window yet: no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        EXPECT_FLOAT_EQ(c.factor, Canvas::ScaleFactorFor(c.screen));
        EXPECT_NEAR(c.size.x, Canvas::SizeFor(c.screen).x, 1e-3f);
        EXPECT_NEAR(c.size.y, Canvas::SizeFor(c.screen).y, 1e-3f);
    }
}

using RectTransformTest = UiTest;

// An element's size is the parent's span between the anchors plus the size delta, and its pivot
// lies at the anchor point plus the position. In the last case the pivot is at (640, 960), so the
// corner is at 640 - 0.25 * 200 = 590 and 960 - 0.75 * 200 = 810.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheWorkedRects) {
    struct Case {
        const char* name;
        Layout layout;
        UIRect expected;
    };
    const std::vector<Case> cases = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
        {"bottom-left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"top-right inset", {{1, 1}, {1, 1}, {1, 1}, {-30, -40}, {200, 100}}, {850, 1780, 200, 100}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {20, 20, 1040, 1880}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}}, {0, 1770, 1080, 150}},
        {"pivot off centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 0}, {200, 200}},
         {590, 810, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(c.expected, RectOf(Element(c.name, c.layout)).Rect());
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectAndScreenRectsFollowTheWindow) {
    // A panel inset 100 from every edge, a button 40 in from the panel's bottom-right corner.
    GameObject& panel = Element("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200}});
    // The panel covers x 100 to 980 and y 100 to 1820, so its bottom-right corner is (980, 100).
    // The button's pivot lands at (940, 140) and its left edge at 940 - 300 = 640.
    GameObject& button =
        Element("Button", {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {300, 120}}, &panel.GetTransform());
    ExpectRect({100, 100, 880, 1720}, RectOf(panel).Rect());
    ExpectRect({640, 140, 300, 120}, RectOf(button).Rect());

    engine.SetScreenSize({540, 960});  // same canvas units, half the pixels
    ExpectRect({640, 140, 300, 120}, RectOf(button).Rect());
    ExpectRect({320, 70, 150, 60}, RectOf(button).ScreenRect());

    engine.SetScreenSize({1080, 2400});  // a taller screen: the panel grows, the button keeps its corner
    ExpectRect({100, 100, 880, 2200}, RectOf(panel).Rect());
    ExpectRect({640, 140, 300, 120}, RectOf(button).ScreenRect());
}

TEST_F(RectTransformTest, LocalScaleShrinksTheDrawnRectTowardThePivot) {
    GameObject& panel = Element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    GameObject& corner =
        Element("Corner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}}, &panel.GetTransform());
    // The panel spans (340, 760) to (740, 1160) around its pivot (540, 960). Halved, its lower
    // corner moves to 540 - 200 * 0.5 = 440 and 960 - 200 * 0.5 = 860, and the child there shrinks
    // from 100 to 50.
    panel.GetTransform().SetLocalScale(glm::vec3(0.5f));

    ExpectRect({340, 760, 100, 100}, RectOf(corner).Rect());  // layout ignores scale
    ExpectRect({440, 860, 50, 50}, RectOf(corner).CanvasRect());
    ExpectRect({440, 860, 50, 50}, RectOf(corner).ScreenRect());

    panel.GetTransform().SetLocalScale(glm::vec3(0.0f));  // a window tweened shut covers nothing
    EXPECT_EQ(0.0f, RectOf(corner).ScreenRect().width);
}

TEST_F(RectTransformTest, SetSizeAccountsForStretchedAnchors) {
    RectTransform& bar = RectOf(Element("Bar", {{0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 0}, {0, 0}}));
    bar.SetSize({600, 80});
    EXPECT_EQ(glm::vec2(60, 80), bar.SizeDelta());  // the anchors already span 540
    ExpectRect({240, 0, 600, 80}, bar.Rect());
}

// The conversion has to undo the screen factor 0.5, the parent's scale 0.8 and the top-left anchor
// together. Screen (270, 480) is canvas (540, 960), the area's centre, which lies (490, -810) from
// the area's top-left corner at (50, 1770).
TEST_F(RectTransformTest, AnchoredPositionForAScreenPointPutsThePivotThere) {
    engine.SetScreenSize({540, 960});
    GameObject& area = Element("Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -300}});
    area.GetTransform().SetLocalScale(glm::vec3(0.8f));
    RectTransform& marker =
        RectOf(Element("Marker", {{0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {60, 60}}, &area.GetTransform()));
    // The points share one marker, so the answer must not depend on where the previous pass left
    // it.
    for (glm::vec2 screen : {glm::vec2(270, 480), glm::vec2(31.5f, 900), glm::vec2(500, 12)}) {
        marker.SetAnchoredPosition(marker.AnchoredPositionForScreenPoint(screen));
        const glm::vec2 centre = marker.ScreenRect().Center();
        EXPECT_NEAR(screen.x, centre.x, 1e-3f);
        EXPECT_NEAR(screen.y, centre.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, AMarkerOverAWorldPointSitsWhereTheCameraSeesIt) {
    Camera* camera = GetScene().CreateGameObject("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 10, -10});
    camera->GetTransform().LookAt({0, 0, 0});
    RectTransform& marker = RectOf(Element("Finger", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {80, 80}}));
    const glm::vec3 cell(2.0f, 0.0f, 3.0f);
    const glm::vec2 seen(camera->WorldToScreenPoint(cell));

    marker.SetAnchoredPosition(marker.AnchoredPositionForWorldPoint(*camera, cell));
    EXPECT_NEAR(seen.x, marker.ScreenRect().Center().x, 1e-2f);
    EXPECT_NEAR(seen.y, marker.ScreenRect().Center().y, 1e-2f);

    // A camera drawing into a smaller target: its pixels are scaled up to the screen's.
    camera->SetPixelSize({540, 960});
    // The target is half the screen on both axes, hence the factor 2 below.
    const glm::vec2 small(camera->WorldToScreenPoint(cell));
    marker.SetAnchoredPosition(marker.AnchoredPositionForWorldPoint(*camera, cell));
    EXPECT_NEAR(small.x * 2.0f, marker.ScreenRect().Center().x, 1e-2f);
    EXPECT_NEAR(small.y * 2.0f, marker.ScreenRect().Center().y, 1e-2f);
}

TEST_F(RectTransformTest, SiblingOrderIsDrawingOrder) {
    GameObject& back = Element("Back", {});
    GameObject& front = Element("Front", {});
    back.AddComponent<Image>();
    Image* frontImage = front.AddComponent<Image>();
    Label* caption = Element("Caption", {}, &front.GetTransform()).AddComponent<Label>();
    Image* backImage = back.GetComponent<Image>();

    // A parent comes before its children, and a whole subtree before the next sibling. Moving Back
    // to the end therefore puts it after Front's caption too, not just after Front.
    EXPECT_EQ((std::vector<Graphic*>{backImage, frontImage, caption}), canvas->GraphicsInDrawOrder());
    RectOf(back).SetAsLastSibling();
    EXPECT_EQ((std::vector<Graphic*>{frontImage, caption, backImage}), canvas->GraphicsInDrawOrder());
    RectOf(back).SetAsFirstSibling();
    front.SetActive(false);  // hidden elements are not drawn, nor their children
    EXPECT_EQ((std::vector<Graphic*>{backImage}), canvas->GraphicsInDrawOrder());
}

}  // namespace
}  // namespace engine::testing
