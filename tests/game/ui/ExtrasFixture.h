#pragma once
// The real scene "Main" with the small content and the shipped layout, analytics on a fake; taps go
// through the platform's pointer and the event system, found by control name as a bot finds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdk/FakeAnalytics.h"
#include "engine/render/Camera.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "tests/support/HeadlessFixture.h"

namespace extras_test {

class ExtrasFixture : public test_support::HeadlessFixture {
protected:
    void SetUp() override {
        content = game::LoadContent(std::string(MF_SOURCE_DIR) + "/tests/fixtures/content-small");
        ASSERT_TRUE(content.Ok()) << content.error;
        layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        ASSERT_TRUE(layout.Ok()) << layout.error;
        game::User::SetStore(&store);
        // Past the introductory tutorial, whose backdrop would take every tap.
        game::User::SetTutorStage(-1);
        auto fake = std::make_unique<engine::FakeAnalytics>();
        analytics = fake.get();
        engine.AddService<engine::IAnalytics>(std::move(fake));
        game::GameScenes::Register(engine, *content.content, *layout.layout, false);
        engine.GetSceneManager().LoadScene(game::MainScene::Name);
        RunFrames(2);
    }

    void TearDown() override {
        HeadlessFixture::TearDown();
        game::User::SetStore(nullptr);
    }

    template <class T>
    T* Find() {
        return engine.GetScene().FindObjectOfType<T>(true);
    }
    // The object of that name, shown or not (one of its components finds it).
    engine::GameObject* Named(std::string_view name) {
        for (engine::Component* component : engine.GetScene().FindObjectsOfType<engine::Component>(true)) {
            if (component->GetGameObject().Name() == name) {
                return &component->GetGameObject();
            }
        }
        return nullptr;
    }
    template <class T>
    T* FindOn(std::string_view objectName) {
        engine::GameObject* object = Named(objectName);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    engine::EventSystem& Events() { return *Find<engine::EventSystem>(); }

    // Whether a control of that name is shown.
    bool Shown(const char* name) { return Events().FindControl(name) != nullptr; }

    // Taps where the world point shows on screen.
    void TapWorld(glm::vec3 world) {
        Tap(glm::vec2(engine::Camera::Main(engine.GetScene())->WorldToScreenPoint(world)));
    }

    std::vector<std::string> DesignIds() const {
        std::vector<std::string> ids;
        for (const auto& event : analytics->events) {
            if (event.kind == engine::AnalyticsKind::Design) {
                ids.push_back(event.id);
            }
        }
        return ids;
    }

    game::ContentLoadResult content;
    game::MainSceneLayoutResult layout;
    engine::MemoryPreferenceStore store;
    engine::FakeAnalytics* analytics = nullptr;
};

}  // namespace extras_test
