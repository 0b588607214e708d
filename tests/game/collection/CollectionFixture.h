#pragma once
// The real scene "Main" with the small content and fake analytics; the collection's controls are
// tapped by name through the platform's pointer and the event system, as a player taps them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk/FakeAnalytics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/board/InputProvider.h"
#include "game/scene/CollectionScene.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace collection_test {

class CollectionFixture : public scene_test::MainSceneFixture {
protected:
    // The shipped pop-up and window animations, plus the pop-ups' deaf half second.
    static constexpr float TweenDuration = 0.3f;
    static constexpr float LockTime = TweenDuration + 0.5f;

    void SetUp() override {
        MainSceneFixture::SetUp();
        auto fake = std::make_unique<engine::FakeAnalytics>();
        analytics = fake.get();
        engine.AddService<engine::IAnalytics>(std::move(fake));
        // Past the lobby's introduction, whose overlay holds the board.
        store.SetInt("Tutor", 5);
    }

    engine::EventSystem& Events() { return *Find<engine::EventSystem>(); }
    // The UI element with that name, active or not.
    engine::GameObject& Object(const char* name) {
        for (engine::RectTransform* rect : engine.GetScene().FindObjectsOfType<engine::RectTransform>(true)) {
            if (rect->GetGameObject().Name() == name) {
                return rect->GetGameObject();
            }
        }
        ADD_FAILURE() << "no UI element " << name;
        return *engine.GetScene().Find("UI");
    }

    // The player's cells holding that kind, in cell order.
    std::vector<int> CellsOf(const char* kind) {
        std::vector<int> cells;
        for (int cell = 0; cell < game::User::SellCount; ++cell) {
            if (UnitOn(cell) != nullptr && UnitOn(cell)->data == &Kind(kind)) {
                cells.push_back(cell);
            }
        }
        return cells;
    }

    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> ids;
        for (const auto& event : analytics->events) {
            if (event.kind == engine::AnalyticsKind::Design) {
                ids.push_back(event.id);
            }
        }
        return ids;
    }

    engine::FakeAnalytics* analytics = nullptr;
};

}  // namespace collection_test
