#pragma once
// The real scene "Main" on the headless platform with the small fixture content and the shipped
// layout; the pointer goes through the platform, so picks use the real ray cast and drag path.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/board/GridController.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ContentLoader.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/units/MergedUnit.h"
#include "tests/game/scene/BoardPointer.h"
#include "tests/support/HeadlessFixture.h"

namespace scene_test {

class MainSceneFixture : public test_support::HeadlessFixture {
protected:
    void SetUp() override {
        content = game::LoadContent(ContentDir());
        ASSERT_TRUE(content.Ok()) << content.error;
        layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        ASSERT_TRUE(layout.Ok()) << layout.error;
        game::User::SetStore(&store);
        // A player past the introductory tutorial, whose first stage keeps the board from taking touches.
        game::User::SetTutorStage(-1);
        game::GameScenes::Register(engine, *content.content, *layout.layout, false);
    }

    void TearDown() override {
        HeadlessFixture::TearDown();
        game::User::SetStore(nullptr);
    }

    // The small fixture content; tests of the shipped balance load the game's own.
    virtual std::string ContentDir() const {
        return std::string(MF_SOURCE_DIR) + "/tests/fixtures/content-small";
    }

    // Loads "Main" (again) and runs its start steps.
    void LoadMain() {
        engine.GetSceneManager().LoadScene(game::MainScene::Name);
        RunFrames(2);
    }

    const game::Unit& Kind(const char* name) const { return *content.content->FindUnit(name); }

    template <class T>
    T* Find() {
        return engine.GetScene().FindObjectOfType<T>(true);
    }
    game::BattleManager& Battle() { return *Find<game::BattleManager>(); }
    game::UnitsProvider& Provider() { return *Find<game::UnitsProvider>(); }
    game::GridController& PlayerGrid() {
        return *engine.GetScene().Find("PlayerGrid")->GetComponent<game::GridController>();
    }
    game::GridController& EnemyGrid() {
        return *engine.GetScene().Find("EnemyGrid")->GetComponent<game::GridController>();
    }
    game::MergedUnit* UnitOn(int number) {
        game::Sell* sell = PlayerGrid().GetSellByNumber(number);
        return sell != nullptr ? sell->GetMergedUnit() : nullptr;
    }
    glm::vec3 CellPosition(int number) {
        return PlayerGrid().GetSellByNumber(number)->GetTransform().Position();
    }

    glm::vec2 Screen(glm::vec3 world) {
        return glm::vec2(engine::Camera::Main(engine.GetScene())->WorldToScreenPoint(world));
    }

    // Presses on the unit's body, moves the finger to where the unit is over `target` at drag height,
    // releases, and waits for the landing.
    void DragUnit(const game::MergedUnit& unit, glm::vec3 target) {
        HoldOver(unit, target);
        platform.Release();
        RunFrames(1);
        RunFrames(90);
    }

    void DragToCell(int from, int to) { DragUnit(*UnitOn(from), CellPosition(to)); }
    // Presses on the unit and carries it over the point; the finger stays down.
    void HoldOver(const game::MergedUnit& unit, glm::vec3 over) {
        scene_test::HoldOver(platform, runner, *engine::Camera::Main(engine.GetScene()), unit, over);
    }

    game::ContentLoadResult content;
    game::MainSceneLayoutResult layout;
    engine::MemoryPreferenceStore store;
};

}  // namespace scene_test
