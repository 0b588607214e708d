/*
 * Switches the window's text input on and routes each batch of typed entries, in order, to the
 * engine's text queue, until disconnected.
 */
#include "app/DesktopText.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/ui/TextInput.h"

namespace app {

void ConnectTypedText(engine::DesktopPlatform& platform, engine::Engine& engine) {
    platform.SetTextInputActive(true);
    // The handler keeps a reference to the engine, so it has to be disconnected before the engine
    // is destroyed.
    platform.SetTextHandler([&engine](std::vector<engine::TypedEntry> typed) {
        engine::TextInput& text = engine::TextInput::Of(engine);
        for (engine::TypedEntry& entry : typed) {
            switch (entry.kind) {
                case engine::TypedEntry::Kind::Text:
                    text.Type(std::move(entry.text));
                    break;
                case engine::TypedEntry::Kind::Backspace:
                    text.Backspace();
                    break;
                case engine::TypedEntry::Kind::Submit:
                    text.Submit();
                    break;
            }
        }
    });
}

void DisconnectTypedText(engine::DesktopPlatform& platform) {
    // An empty handler drops the stored engine reference.
    platform.SetTextHandler({});
    platform.SetTextInputActive(false);
}

}  // namespace app
