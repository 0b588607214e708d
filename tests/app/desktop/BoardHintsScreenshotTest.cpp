#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/board/DeletingSell.h"
#include "game/board/GridArrowHelper.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/StatusBar.h"
#include "game/profile/User.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::DifferingPixels;
using test_desktop::PixelBox;
using test_desktop::PixelsNear;

// The lobby past the introductory tutorial, with time stopped, so that a hint's pieces can be shown
// and hidden between two otherwise identical frames.
class BoardHintsScreenshot : public test_desktop::DesktopSceneFixture {
protected:
    void SetUp() override {
        DesktopSceneFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        game::User::SetTutorStage(-1);
        Capture(30);
        FreezeGameTime();
    }

    engine::GameObject* Object(const char* name) const { return engine->GetScene().Find(name); }
    // The first object, shown or not, that carries a T.
    template <class T>
    engine::GameObject* Holder() const {
        T* found = engine->GetScene().FindObjectOfType<T>(true);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
};

// On a full board the removal cell shows beside the grid, plain and then red under a held unit, and
// the arrow toward it is drawn and grows.
TEST_F(BoardHintsScreenshot, TheRemovalCellShowsAndTurnsRedAndTheArrowPointsAtIt) {
    engine::GameObject* removal = Holder<game::DeletingSell>();
    ASSERT_NE(removal, nullptr);
    const engine::FrameImage hidden = Capture(1);
    removal->SetActive(true);
    auto* cell = removal->GetComponent<game::DeletingSell>();
    cell->Refresh(false);
    const engine::FrameImage plain = Capture(1);
    cell->Refresh(true);
    const engine::FrameImage red = Capture(1);
    Keep(red, "removal_red.png");
    const auto at = PixelOf(removal->GetTransform().Position());
    ASSERT_TRUE(at.has_value());
    const PixelBox box = PixelBox::Around(*at, 25);
    EXPECT_GT(DifferingPixels(plain, hidden, box), box.Area() / 3) << "the removal cell is not drawn";
    EXPECT_GT(PixelsNear(red, box, {0.9f, 0.15f, 0.1f, 1.0f}, 0.25f), box.Area() / 4) << "no red";
    EXPECT_EQ(PixelsNear(plain, box, {0.9f, 0.15f, 0.1f, 1.0f}, 0.25f), 0);

    game::BattleUnit* unit = nullptr;
    for (game::BattleUnit* candidate : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        unit = !candidate->IsEnemy ? candidate : unit;
    }
    ASSERT_NE(unit, nullptr);
    engine::GameObject* helper = Holder<game::GridArrowHelper>();
    ASSERT_NE(helper, nullptr);
    helper->SetActive(true);
    helper->GetComponent<game::GridArrowHelper>()->Setup(unit->Positon());
    engine->GetTime().SetTimeScale(1.0f);
    runner->RunFrames(20);
    FreezeGameTime();
    const engine::FrameImage arrow = Capture(1);
    Keep(arrow, "removal_arrow.png");
    helper->SetActive(false);
    const engine::FrameImage bare = Capture(1);
    // The arrow runs from the unit toward the removal cell, in yellow; its first stretch lies clear
    // of the lobby's buttons.
    const auto start = PixelOf((unit->Positon() * 0.9f + removal->GetTransform().Position() * 0.1f));
    ASSERT_TRUE(start.has_value());
    const PixelBox along = PixelBox::Around(*start, 15);
    EXPECT_GT(DifferingPixels(arrow, bare, along), 30) << "no arrow between the unit and the cell";
    EXPECT_GT(PixelsNear(arrow, along, {1.0f, 0.85f, 0.2f, 1.0f}, 0.2f), 15);
}

// After a while without a touch the idle overlay tells the player what to do.
TEST_F(BoardHintsScreenshot, TheIdleOverlayShows) {
    engine::GameObject* overlay = nullptr;
    for (engine::Canvas* canvas : engine->GetScene().FindObjectsOfType<engine::Canvas>(true)) {
        overlay = canvas->GetGameObject().Name() == "AfkScreen" ? &canvas->GetGameObject() : overlay;
    }
    ASSERT_NE(overlay, nullptr);
    const engine::FrameImage before = Capture(1);
    overlay->SetActive(true);
    const engine::FrameImage shown = Capture(1);
    Keep(shown, "idle_overlay.png");
    const PixelBox all{0, 0, shown.width, shown.height};
    EXPECT_GT(DifferingPixels(shown, before, all), shown.width * 20) << "the overlay draws nothing";
}

// Every board unit wears its stage on a badge by its bar; a merge punches the merged unit, bursts in
// gold and raises the badge to the next stage.
TEST_F(BoardHintsScreenshot, AMergePunchesBurstsAndRaisesTheStageBadge) {
    engine->GetTime().SetTimeScale(1.0f);
    game::UnitsProvider* provider = engine->GetScene().FindObjectOfType<game::UnitsProvider>();
    ASSERT_NE(provider, nullptr);
    provider->BuyUnit(game::AttackType::Melee, 0.0f, false, -1);
    const auto allies = [this] {
        std::vector<game::BattleUnit*> found;
        for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
            if (!unit->IsEnemy) {
                found.push_back(unit);
            }
        }
        return found;
    };
    ASSERT_TRUE(runner->RunUntil(
        [&] { return allies().size() == 2 && !allies()[0]->IsFly() && !allies()[1]->IsFly(); }, 5000));
    ASSERT_EQ(allies()[0]->data, allies()[1]->data) << "two of the first stage";
    FreezeGameTime();
    const engine::FrameImage board = Capture(2);
    Keep(board, "stages.png");
    for (game::BattleUnit* unit : allies()) {
        const engine::SpriteRenderer* badge = unit->HealthBar()->StageBadge();
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(badge->GetSprite(), nullptr);
        EXPECT_EQ(badge->GetSprite()->name, std::string(game::StatusBar::BadgeSpritePrefix) + "1");
        const auto at = PixelOf(badge->GetTransform().Position());
        ASSERT_TRUE(at.has_value());
        EXPECT_GT(PixelsNear(board, PixelBox::Around(*at, 6), content->Art().palette.badge, 0.12f), 10)
            << "no badge at " << at->x << "," << at->y;
    }

    engine->GetTime().SetTimeScale(1.0f);
    game::BattleUnit* moving = allies()[0];
    game::BattleUnit* staying = allies()[1];
    const glm::vec3 target = staying->Positon();
    for (int i = 0; i < 5; ++i) {
        moving->Drag(target);
    }
    moving->Magnetize();
    ASSERT_TRUE(runner->RunUntil([&] { return allies().size() == 1; }, 5000)) << "no merge";
    game::BattleUnit* merged = allies().front();
    // In slow motion, so that however long a frame takes to draw, the punch is seen through.
    engine->GetTime().SetTimeScale(0.1f);
    float punch = 0.0f;
    const float merge = engine->GetTime().GameTime();
    runner->RunUntil(
        [&] {
            punch = std::max(punch, merged->GetTransform().LocalScale().y);
            return engine->GetTime().GameTime() > merge + 0.06f;
        },
        10000);
    FreezeGameTime();
    const engine::FrameImage burst = Capture(1);
    Keep(burst, "merge.png");
    engine->GetTime().SetTimeScale(0.1f);
    runner->RunUntil(
        [&] {
            punch = std::max(punch, merged->GetTransform().LocalScale().y);
            return engine->GetTime().GameTime() > merge + 0.25f;
        },
        10000);
    EXPECT_GT(punch, 1.1f) << "the merged unit does not punch";
    EXPECT_EQ(merged->HealthBar()->Stage(), 2);
    engine->GetTime().SetTimeScale(1.0f);
    runner->RunUntil([&] { return engine->GetTime().GameTime() > merge + 1.0f; }, 10000);
    Keep(Capture(1), "merged.png");
    const auto at = PixelOf(merged->Positon() + glm::vec3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(at.has_value());
    EXPECT_GT(PixelsNear(burst, PixelBox::Around(*at, 60), {1.0f, 0.8f, 0.3f, 1.0f}, 0.2f), 30)
        << "no burst of gold around the merged unit";
}

}  // namespace
