/*
 * Sends made-up SDL keyboard events through a hidden desktop window and checks that they edit the
 * input field that has the focus and leave a second field on the same canvas empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/DesktopText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Runner.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/DesktopLeakSuppressions.h"

namespace {

// Text longer than the event's fixed buffer is cut to fit, its terminating zero kept.
SDL_Event Typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    return event;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

TEST(TypedText, KeyboardReachesTheFocusedFieldOnly) {
    engine::DesktopSettings settings;
    settings.hidden = true;
    std::string reason;
    auto platform = engine::DesktopPlatform::Open(settings, &reason);
    // A machine that cannot open a window skips the test with the reason instead of failing it.
    if (platform == nullptr) {
        GTEST_SKIP() << "no window: " << reason;
    }
    test_desktop::PinLoadedLibraries();
    {
        engine::Engine engine;
        engine::Runner runner(engine, *platform);
        app::ConnectTypedText(*platform, engine);
        engine::Scene& scene = engine.GetScene();
        auto* events = scene.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* focused =
            scene.CreateGameObject("Name", &canvas->GetTransform())->AddComponent<engine::InputField>();
        auto* other =
            scene.CreateGameObject("Other", &canvas->GetTransform())->AddComponent<engine::InputField>();
        runner.RunFrame();
        events->SetFocus(focused);

        // "12" loses its 2 to the backspace and gains a 3, so "13" also shows that text and keys
        // took effect in the order sent.
        for (const SDL_Event& event : {Typed("12"), Key(SDLK_BACKSPACE), Typed("3")}) {
            platform->HandleEvent(event);
        }
        runner.RunFrame();
        EXPECT_EQ(focused->Text(), "13");
        EXPECT_EQ(other->Text(), "");
        // The platform outlives this block's engine, so the link between them is cut while both
        // still exist.
        app::DisconnectTypedText(*platform);
    }
}

}  // namespace
