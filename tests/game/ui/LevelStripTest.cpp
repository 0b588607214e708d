// The level strip: one dot per level of the current environment's run of levels, passed, current or
// still ahead, between the pictures of this environment and the next.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelsData.h"
#include "game/profile/User.h"
#include "game/ui/LevelItem.h"
#include "game/ui/UILevelControl.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::EnvironnementType;

// Two green levels, three of dust, two green again, one of snow.
game::LevelsData Levels() {
    // Saved levels are zero-based positions in this list: 0-1 green, 2-4 dust, 5-6 green again, 7
    // snow. The expected dots and pictures of the cases below depend on this order, so moving an
    // entry means reworking them.
    const std::vector<std::pair<EnvironnementType, const char*>> run = {
        {EnvironnementType::Default, "green"}, {EnvironnementType::Default, "green"},
        {EnvironnementType::Dust, "dust"},     {EnvironnementType::Dust, "dust"},
        {EnvironnementType::Dust, "dust"},     {EnvironnementType::Default, "green"},
        {EnvironnementType::Default, "green"}, {EnvironnementType::Snow, "snow"}};
    game::LevelsData data;
    for (const auto& [type, image] : run) {
        game::Level level;
        level.environnementType = type;
        level.environnementImage = image;
        data.levels.push_back(level);
    }
    return data;
}

struct StripCase {
    const char* name;
    // May lie outside the list on either side; the strip is expected to fall back to the nearest
    // end, so -3 acts as 0 and 40 as 7.
    int savedLevel;
    std::string states;  // one letter a dot: passed, current, ahead
    const char* left;
    const char* right;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of StripCase;
// without it a failure would print the raw bytes of the case.
void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelStripTest : public test_support::EngineFixture, public testing::WithParamInterface<StripCase> {
protected:
    void SetUp() override { game::User::SetStore(&store); }
    void TearDown() override {
        // The base goes first so that whatever it tears down still has a store to read; the
        // pointer is then cleared before the member store dies.
        EngineFixture::TearDown();
        game::User::SetStore(nullptr);
    }

    engine::MemoryPreferenceStore store;
    game::LevelsData levels = Levels();
};

using LevelStripFirstFrameTest = LevelStripTest;

TEST_P(LevelStripTest, ShowsTheEnvironmentsLevelsAsPassedCurrentAndAhead) {
    const StripCase& c = GetParam();
    // Saved before the strip is built, so its first step already reads this level.
    game::User::SetLevel(c.savedLevel);
    engine::GameObject* strip = GetScene().CreateGameObject("Strip");
    auto* left = GetScene().CreateGameObject("Left", &strip->GetTransform())->AddComponent<engine::Image>();
    auto* right = GetScene().CreateGameObject("Right", &strip->GetTransform())->AddComponent<engine::Image>();
    const engine::Prefab dot("Dot", [](engine::GameObject& item) {
        engine::Scene& scene = item.GetScene();
        engine::GameObject* passed = scene.CreateGameObject("Passed", &item.GetTransform());
        engine::GameObject* ahead = scene.CreateGameObject("Ahead", &item.GetTransform());
        engine::GameObject* current = scene.CreateGameObject("Current", &item.GetTransform());
        // The order here is passed, ahead, current. All three are plain object pointers, so a swap
        // would compile and only show up as wrong letters.
        item.AddComponent<game::LevelItem>()->SetStates(passed, ahead, current);
    });
    auto* control = strip->AddComponent<game::UILevelControl>();
    control->SetSceneReferences(&levels, dot, &strip->GetTransform(), left, right);
    Step();

    std::string states;
    for (const auto& item : control->Items()) {
        ASSERT_TRUE(item);
        std::string shown;
        for (const char* state : {"Passed", "Current", "Ahead"}) {
            const engine::Transform* object = item->GetGameObject().GetTransform().Find(state);
            ASSERT_NE(object, nullptr);
            // Reads the object's own flag, whatever its parents are, and lowers the first letter
            // of its name: "Passed" adds "p".
            shown += object->GetGameObject().ActiveSelf() ? std::string(1, state[0] + ('a' - 'A')) : "";
        }
        // Checked for each dot, because one dot showing two states would add "pc" and pass for two
        // dots.
        ASSERT_EQ(shown.size(), 1u) << "one state a dot, not \"" << shown << "\"";
        states += shown;
    }
    // Covers the number and order of dots too: saved level 3 lies in the run 2-4, so 2 is passed,
    // 3 current and 4 ahead, "pca".
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(left->Sprite(), c.left);
    EXPECT_EQ(right->Sprite(), c.right);
}

// A scene is drawn first right after its start steps, before any late update lays a row out: the
// strip lays its dots out as it makes them, so the first picture of the lobby shows it whole.
TEST_F(LevelStripFirstFrameTest, TheDotsAreInARowAsSoonAsTheSceneHasStarted) {
    game::User::SetLevel(3);
    game::UILevelControl* control = nullptr;
    LoadScene("Lobby", [this, &control](engine::Scene& scene) {
        engine::GameObject* strip = scene.CreateGameObject("Strip");
        engine::RectTransform::Ensure(*strip);
        strip->AddComponent<engine::HorizontalLayout>()->SetSpacing(10.0f);
        const engine::Prefab dot("Dot", [](engine::GameObject& item) {
            engine::RectTransform::Ensure(item).SetSizeDelta({20.0f, 20.0f});
            engine::Scene& itemScene = item.GetScene();
            item.AddComponent<game::LevelItem>()->SetStates(
                itemScene.CreateGameObject("Passed", &item.GetTransform()),
                itemScene.CreateGameObject("Ahead", &item.GetTransform()),
                itemScene.CreateGameObject("Current", &item.GetTransform()));
        });
        control = strip->AddComponent<game::UILevelControl>();
        control->SetSceneReferences(&levels, dot, &strip->GetTransform(), nullptr, nullptr);
    });
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->Items().size(), 3u);
    std::vector<float> xs;
    for (const auto& item : control->Items()) {
        xs.push_back(item->GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().x);
    }
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
}

// The case name becomes the end of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelStripTest,
    testing::Values(StripCase{"FirstLevel", 0, "ca", "green", "dust"},
                    StripCase{"LastOfARun", 1, "pc", "green", "dust"},
                    StripCase{"MiddleOfARun", 3, "pca", "dust", "green"},
                    // The same environment later on is a run of its own.
                    StripCase{"ARunComingBack", 6, "pc", "green", "snow"},
                    // The last environment has no next one: its own picture on both sides.
                    StripCase{"TheLastEnvironment", 7, "c", "snow", "snow"},
                    // A save pointing past the list shows the last level.
                    StripCase{"ASavePastTheList", 40, "c", "snow", "snow"},
                    StripCase{"ANegativeSave", -3, "ca", "green", "dust"}),
    [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

}  // namespace
