/*
 * Gives UI tests a scene with a canvas and an event system, and turns a plain description of a
 * layout into a live element. Taps go in as pointer states followed by one frame, so the event
 * system handles them as it runs. A test class with its own SetUp must call the one here before it
 * builds elements.
 */
#pragma once
// A canvas on a fresh engine, an event system, and helpers to lay out elements and tap them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

// The tests fill this by position, so the order of the fields matters. An empty {} gives a 100 by
// 100 element centred in its parent.
struct Layout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

inline void ExpectRect(const UIRect& expected, const UIRect& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.width, actual.width, 1e-3f);
    EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

class UiTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        canvas = GetScene().CreateGameObject("Canvas")->AddComponent<Canvas>();
        events = GetScene().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }

    GameObject& Element(const std::string& name, const Layout& layout, Transform* parent = nullptr) {
        // Without a parent the element goes straight under the canvas, which must exist by then.
        GameObject* object =
            GetScene().CreateGameObject(name, parent != nullptr ? parent : &canvas->GetTransform());
        RectTransform& rect = RectTransform::Ensure(*object);
        rect.SetAnchors(layout.anchorMin, layout.anchorMax);
        rect.SetPivot(layout.pivot);
        rect.SetAnchoredPosition(layout.position);
        rect.SetSizeDelta(layout.size);
        return *object;
    }
    // The object must already have a RectTransform, as those made by Element do.
    RectTransform& RectOf(GameObject& object) { return *object.GetComponent<RectTransform>(); }

    // An image with a button, counting its clicks through a listener.
    Button& MakeButton(const std::string& name, const Layout& layout, Transform* parent = nullptr) {
        GameObject& object = Element(name, layout, parent);
        object.AddComponent<Image>();
        return *object.AddComponent<Button>();
    }

    // The step lets the engine see the pointer down before the test goes on.
    void Press(glm::vec2 at) {
        SetPointer(at, true);
        Step();
    }
    // The pointer stays down, so a move after Press is a drag.
    void MoveTo(glm::vec2 at) {
        SetPointer(at, true);
        Step();
    }
    void Release(glm::vec2 at) {
        SetPointer(at, false);
        Step();
    }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace engine::testing
