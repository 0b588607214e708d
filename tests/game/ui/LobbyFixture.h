#pragma once
// The real scene "Main" with the small content and its lobby window, the ad manager on fake ads (consent
// answered at once) and fake analytics. Taps go through the platform's pointer and the event system, found by
// control name as a bot finds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/sdk/FakeAds.h"
#include "engine/platform/sdk/FakeAnalytics.h"
#include "engine/render/Camera.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GridController.h"
#include "game/content/ContentLoader.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/AdsManager.h"
#include "game/ui/LobbyWindow.h"
#include "game/units/MergedUnit.h"
#include "game/units/Sell.h"
#include "tests/game/scene/BoardPointer.h"
#include "tests/support/HeadlessFixture.h"

namespace ui_test {

class LobbyFixture : public test_support::HeadlessFixture {
protected:
    static constexpr const char* SceneName = "LobbyTest";

    void SetUp() override {
        content = game::LoadContent(std::string(MF_SOURCE_DIR) + "/tests/fixtures/content-small");
        ASSERT_TRUE(content.Ok()) << content.error;
        layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        ASSERT_TRUE(layout.Ok()) << layout.error;
        game::User::SetStore(&store);
        auto fakeAds = std::make_unique<engine::FakeAds>();
        fakeAds->answerConsentAtOnce = true;
        ads = fakeAds.get();
        engine.AddService<engine::IAds>(std::move(fakeAds));
        auto fakeAnalytics = std::make_unique<engine::FakeAnalytics>();
        analytics = fakeAnalytics.get();
        engine.AddService<engine::IAnalytics>(std::move(fakeAnalytics));
        engine.GetSceneManager().RegisterScene(SceneName, [this](engine::Scene& scene) { Build(scene); });
    }

    void TearDown() override {
        HeadlessFixture::TearDown();
        game::User::SetStore(nullptr);
    }

    void Build(engine::Scene& scene) {
        game::MainScene::Build(scene, *content.content, *layout.layout);
        if (game::AdsManager::Instance() == nullptr) {
            scene.CreateGameObject("AdsManager")->AddComponent<game::AdsManager>();
        }
    }

    // The first object of that name at or below `at`, inactive ones included.
    static engine::GameObject* FindDeep(engine::Transform& at, const std::string& name) {
        if (at.GetGameObject().Name() == name) {
            return &at.GetGameObject();
        }
        for (engine::Transform* child : at.Children()) {
            if (engine::GameObject* found = FindDeep(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // The lobby's controls in the scene just built.
    void FindControls() {
        engine::Transform& lobby = Lobby().GetTransform();
        auto find = [&](const std::string& name) {
            engine::GameObject* found = FindDeep(lobby, name);
            EXPECT_NE(found, nullptr) << name;
            return found;
        };
        ui = {};
        ui.buyMeleeUnitButton = find("BuyMeleeButton")->GetComponent<engine::Button>();
        ui.defaultMeleeGroup = FindDeep(find("BuyMeleeButton")->GetTransform(), "Default");
        ui.freeMeleeGroup = FindDeep(find("BuyMeleeButton")->GetTransform(), "Free");
        ui.meleeUnitCostLabel =
            FindDeep(ui.defaultMeleeGroup->GetTransform(), "Cost")->GetComponent<engine::Label>();
        ui.buyRangeUnitButton = find("BuyRangeButton")->GetComponent<engine::Button>();
        ui.defaultRangeGroup = FindDeep(find("BuyRangeButton")->GetTransform(), "Default");
        ui.freeRangeGroup = FindDeep(find("BuyRangeButton")->GetTransform(), "Free");
        ui.rangeUnitCostLabel =
            FindDeep(ui.defaultRangeGroup->GetTransform(), "Cost")->GetComponent<engine::Label>();
        ui.startBattleButton = find("StartButton")->GetComponent<engine::Button>();
        ui.tutorBack = find("TutorBack");
        ui.tutorArrow = find("TutorArrow")->GetComponent<engine::Image>();
        for (engine::Transform* root : engine.GetScene().Roots()) {
            if (engine::GameObject* bar = FindDeep(*root, "UIBattleBarHp")) {
                ui.hpBar = bar;
            }
        }
    }

    // Loads the lobby (again) and runs its start steps.
    void LoadLobby() {
        engine.GetSceneManager().LoadScene(SceneName);
        RunFrames(2);
        FindControls();
    }

    engine::EventSystem& Events() { return *engine.GetScene().FindObjectOfType<engine::EventSystem>(); }
    engine::GameObject* Object(const char* name) { return engine.GetScene().Find(name); }
    bool Shown(const char* name) { return Object(name) != nullptr; }
    // Taps the centre of the named control, as a bot does.

    game::BattleManager& Battle() { return *engine.GetScene().FindObjectOfType<game::BattleManager>(true); }
    game::LobbyWindow& Lobby() { return *engine.GetScene().FindObjectOfType<game::LobbyWindow>(true); }
    game::GridController& PlayerGrid() { return *Object("PlayerGrid")->GetComponent<game::GridController>(); }
    game::MergedUnit* UnitOn(int number) {
        game::Sell* sell = PlayerGrid().GetSellByNumber(number);
        return sell != nullptr ? sell->GetMergedUnit() : nullptr;
    }
    glm::vec2 Screen(glm::vec3 world) {
        return glm::vec2(engine::Camera::Main(engine.GetScene())->WorldToScreenPoint(world));
    }
    // Presses on the unit and carries it over the point; the finger stays down.
    void HoldOver(const game::MergedUnit& unit, glm::vec3 over) {
        scene_test::HoldOver(platform, runner, *engine::Camera::Main(engine.GetScene()), unit, over);
    }
    // Drags the unit standing on `from` onto the cell `to` through the pointer and waits for the landing.
    void DragToCell(int from, int to) {
        game::MergedUnit* unit = UnitOn(from);
        ASSERT_NE(unit, nullptr) << from;
        HoldOver(*unit, PlayerGrid().GetSellByNumber(to)->GetTransform().Position());
        platform.Release();
        RunFrames(91);
    }

    // The controls of the last load.
    game::LobbyWindowScene ui;
    game::ContentLoadResult content;
    game::MainSceneLayoutResult layout;
    engine::MemoryPreferenceStore store;
    engine::FakeAds* ads = nullptr;
    engine::FakeAnalytics* analytics = nullptr;
};

}  // namespace ui_test
