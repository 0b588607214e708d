// Layout components that run every frame remember what they found; each must still follow every
// change of the children or of the screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/AspectPlacement.h"
#include "engine/ui/HorizontalLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class LayoutTest : public UiTest {
protected:
    // The x of each child's anchored position, in sibling order.
    std::vector<float> RowOf(const GameObject& row) {
        std::vector<float> xs;
        for (Transform* child : row.GetTransform().Children()) {
            if (const auto* rect = child->GetGameObject().GetComponent<RectTransform>()) {
                xs.push_back(rect->AnchoredPosition().x);
            }
        }
        return xs;
    }
};

TEST_F(LayoutTest, RowRearrangesAfterEveryChangeOfItsChildren) {
    GameObject& row = Element("row", {});
    row.AddComponent<HorizontalLayout>()->SetSpacing(10.0f);
    GameObject& a = Element("a", {.size = {100, 50}}, &row.GetTransform());
    GameObject& b = Element("b", {.size = {100, 50}}, &row.GetTransform());
    Step();
    EXPECT_THAT(RowOf(row), ElementsAre(-55.0f, 55.0f));

    // A new child, a wider one, a hidden one, a reordered one, a removed one.
    GameObject& c = Element("c", {.size = {200, 50}}, &row.GetTransform());
    Step();
    EXPECT_THAT(RowOf(row), ElementsAre(-160.0f, -50.0f, 110.0f));
    RectOf(a).SetSizeDelta({300, 50});
    Step();
    EXPECT_THAT(RowOf(row), ElementsAre(-160.0f, 50.0f, 210.0f));
    b.SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(RectOf(a).AnchoredPosition().x, -105.0f);
    EXPECT_FLOAT_EQ(RectOf(c).AnchoredPosition().x, 155.0f);
    b.SetActive(true);
    c.GetTransform().SetAsFirstSibling();
    Step();
    EXPECT_THAT(RowOf(row), ElementsAre(-210.0f, 50.0f, 260.0f));
    GetScene().Destroy(&c);
    Step(2);
    EXPECT_THAT(RowOf(row), ElementsAre(-55.0f, 155.0f));

    // A child that gets its rect only later joins the row then.
    GameObject* late = GetScene().CreateGameObject("late", &row.GetTransform());
    Step();
    RectTransform::Ensure(*late).SetSizeDelta({100, 50});
    Step();
    EXPECT_THAT(RowOf(row), ElementsAre(-110.0f, 100.0f, 210.0f));
}

TEST_F(LayoutTest, WidePlacementFollowsTheScreenAndTheCanvasAbove) {
    GameObject& panel = Element("panel", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .position = {5, 5}});
    auto* placement = panel.AddComponent<AspectPlacement>();
    placement->SetWide({1, 1}, {-20, -20});
    Step();
    EXPECT_FALSE(placement->IsWide());

    engine.SetScreenSize({1920, 1080});
    Step();
    EXPECT_TRUE(placement->IsWide());
    EXPECT_EQ(RectOf(panel).AnchorMin(), glm::vec2(1, 1));
    EXPECT_EQ(RectOf(panel).AnchoredPosition(), glm::vec2(-20, -20));

    engine.SetScreenSize({1080, 1920});
    Step();
    EXPECT_FALSE(placement->IsWide());
    EXPECT_EQ(RectOf(panel).AnchoredPosition(), glm::vec2(5, 5));

    // Out of every canvas an element lays out in the tall reference shape, whatever the screen.
    engine.SetScreenSize({1920, 1080});
    panel.GetTransform().SetParent(nullptr);
    Step();
    EXPECT_FALSE(placement->IsWide());
    panel.GetTransform().SetParent(&canvas->GetTransform());
    Step();
    EXPECT_TRUE(placement->IsWide());
}

// An object's rect is found without a search; it must still be the live one after a rect is
// destroyed and another is added, and none once the object has none.
TEST_F(LayoutTest, RectLookupFollowsRectsDestroyedAndAddedAgain) {
    GameObject& parent = Element("parent", {.size = {400, 400}});
    GameObject& child = Element("child", {}, &parent.GetTransform());
    GameObject* plain = GetScene().CreateGameObject("plain");
    EXPECT_EQ(RectTransform::Of(*plain), nullptr);
    EXPECT_EQ(RectTransform::Of(parent), parent.GetComponent<RectTransform>());
    EXPECT_EQ(RectOf(child).ParentRect(), &RectOf(parent));

    GetScene().Destroy(parent.GetComponent<RectTransform>());
    Step();
    EXPECT_EQ(RectTransform::Of(parent), nullptr);
    EXPECT_EQ(RectOf(child).ParentRect(), RectTransform::Of(canvas->GetGameObject()));
    RectTransform& again = RectTransform::Ensure(parent);
    EXPECT_EQ(RectTransform::Of(parent), &again);
    EXPECT_EQ(RectOf(child).ParentRect(), &again);
    Step(40);  // long enough for the dead to be freed
    EXPECT_EQ(RectTransform::Of(parent), &again);
}

}  // namespace
}  // namespace engine::testing
