#pragma once
// Hands what the player types in the window to the engine's text queue, from which the event system
// feeds the focused text field.

namespace engine {
class DesktopPlatform;
class Engine;
}  // namespace engine

namespace app {

// Until DisconnectTypedText, every poll of the platform queues its typed text on the engine.
void ConnectTypedText(engine::DesktopPlatform& platform, engine::Engine& engine);
void DisconnectTypedText(engine::DesktopPlatform& platform);

}  // namespace app
