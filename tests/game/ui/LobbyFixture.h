#pragma once
// The real scene "Main" with the small content, plus the lobby window's controls on a canvas, the ad
// manager on fake ads (consent answered at once) and fake analytics. Taps go through the platform's
// pointer and the event system, found by control name as a bot finds them.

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
#include "game/board/MergedUnit.h"
#include "game/board/Sell.h"
#include "game/content/ContentLoader.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/AdsManager.h"
#include "game/ui/LobbyWindow.h"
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
        auto* canvas = scene.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
        engine::GameObject* area =
            Element(scene, "LobbyArea", canvas->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        engine::GameObject* window = Element(scene, "LobbyWindow", *area, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* lobby = window->AddComponent<game::LobbyWindow>();
        game::LobbyWindowScene links;
        engine::GameObject* back = Element(scene, "TutorBack", *window, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        back->AddComponent<engine::Image>();
        links.tutorBack = back;
        links.buyMeleeUnitButton = MakeButton(scene, "BuyMeleeButton", *window, {-250, -700});
        links.defaultMeleeGroup =
            Element(scene, "DefaultMelee", *links.buyMeleeUnitButton, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        links.meleeUnitCostLabel = links.defaultMeleeGroup->AddComponent<engine::Label>();
        links.freeMeleeGroup =
            Element(scene, "FreeMelee", *links.buyMeleeUnitButton, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        links.buyRangeUnitButton = MakeButton(scene, "BuyRangeButton", *window, {250, -700});
        links.defaultRangeGroup =
            Element(scene, "DefaultRange", *links.buyRangeUnitButton, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        links.rangeUnitCostLabel = links.defaultRangeGroup->AddComponent<engine::Label>();
        links.freeRangeGroup =
            Element(scene, "FreeRange", *links.buyRangeUnitButton, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        links.startBattleButton = MakeButton(scene, "StartButton", *window, {0, -850});
        // Anchored at the area's bottom-left corner, so its position is the point it stands over.
        engine::GameObject* holder =
            Element(scene, "TutorArrowHolder", *window, {0, 0}, {0, 0}, {0, 0}, {120, 120});
        holder->SetActive(false);
        engine::GameObject* arrow = Element(scene, "TutorArrow", *holder, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        links.tutorArrow = arrow->AddComponent<engine::Image>();
        links.tutorArrow->SetImageType(engine::Image::Type::Filled);
        links.tutorArrow->SetFillAmount(0.0f);
        links.parentRect = area->GetComponent<engine::RectTransform>();
        links.camera = scene.FindObjectOfType<engine::Camera>(true);
        links.gridController = scene.Find("PlayerGrid")->GetComponent<game::GridController>();
        links.hpBar =
            Element(scene, "HpBar", canvas->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0, -100}, {800, 60});
        links.hpBar->SetActive(false);
        lobby->SetSceneReferences(links);
        ui = links;
    }

    static engine::GameObject* Element(engine::Scene& scene, const char* name, engine::Transform& parent,
                                       glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                                       glm::vec2 size) {
        engine::GameObject* object = scene.CreateGameObject(name, &parent);
        engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }
    template <class C>
    static engine::GameObject* Element(engine::Scene& scene, const char* name, C& parent, glm::vec2 anchorMin,
                                       glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
        return Element(scene, name, parent.GetTransform(), anchorMin, anchorMax, position, size);
    }
    static engine::Button* MakeButton(engine::Scene& scene, const char* name, engine::GameObject& parent,
                                      glm::vec2 position) {
        engine::GameObject* object =
            Element(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {300, 150});
        object->AddComponent<engine::Image>();
        return object->AddComponent<engine::Button>();
    }

    // Loads the lobby (again) and runs its start steps.
    void LoadLobby() {
        engine.GetSceneManager().LoadScene(SceneName);
        RunFrames(2);
    }

    engine::EventSystem& Events() { return *engine.GetScene().FindObjectOfType<engine::EventSystem>(); }
    engine::GameObject* Object(const char* name) { return engine.GetScene().Find(name); }
    bool Shown(const char* name) { return Object(name) != nullptr; }
    // Taps the centre of the named control, as a bot does.
    void TapControl(const char* name) {
        engine::RectTransform* rect = Events().FindControl(name);
        ASSERT_NE(rect, nullptr) << name;
        Tap(rect->ScreenRect().Center());
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / platform.FrameStep() + 0.5f)); }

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
    // Drags the unit standing on `from` onto the cell `to` through the pointer and waits for the landing.
    void DragToCell(int from, int to) {
        game::MergedUnit* unit = UnitOn(from);
        ASSERT_NE(unit, nullptr) << from;
        const glm::vec3 target = PlayerGrid().GetSellByNumber(to)->GetTransform().Position();
        platform.Press(Screen(unit->Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
        RunFrames(1);
        platform.SetPointerPosition(Screen({target.x, game::MergedUnit::LocationHeight, target.z}));
        RunFrames(5);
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
