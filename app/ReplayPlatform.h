#pragma once
// A platform that plays a recorded session back: the recorded frame times, pointer, mouse wheel, typed
// text and keys, screen sizes and pauses, frame by frame, until the frame the recording ended on.
// Shown in a window, the window only presents the frames: its own input and resizes play no part.

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IPlatform.h"

namespace engine {
class TextInput;
}

namespace app {

// A recorded session as read from its file.
struct ReplayFile {
    static constexpr int Version = 1;
    nlohmann::json header;
    std::vector<nlohmann::json> frames;  // lines of the frames that differ from the one before, in order
    int end = 0;                         // frames the session ran (a session cut short: its last line's)
    std::string state;                   // the state line it ended with, when it did

    // Reads a replay; none, with the reason in `error` ("line N: ..."), when it cannot be played.
    static std::optional<ReplayFile> Read(const std::string& path, std::string& error);
};

class ReplayPlatform final : public engine::IPlatform {
public:
    // Typed text and keys go to `typed`, as the window handed them to the game.
    explicit ReplayPlatform(const ReplayFile& replay, engine::TextInput* typed = nullptr);

    // Shows the frames in `window`, each at its recorded time divided by `speed`, never faster than
    // the window presents them; `resize` is asked to make the window the recorded screen size.
    // Closing the window stops the replay.
    void ShowIn(engine::IPlatform& window, float speed, std::function<void(glm::ivec2)> resize);

    glm::ivec2 ScreenSize() const override;
    float NextFrameDelta() override;
    engine::PlatformEvents Poll(engine::Input& input) override;
    void Present() override;
    void PresentUnchanged() override;
    bool ShouldQuit() const override { return _quit || _closed; }

    int Frames() const { return _frame; }
    // The window was closed before the replay's end.
    bool Closed() const { return _closed; }

private:
    using Clock = std::chrono::steady_clock;

    // The line of the frame now running, if it has one.
    const nlohmann::json* Current() const;
    // Waits until the coming frame is due.
    void Pace();

    const ReplayFile& _replay;
    engine::TextInput* _typed;
    float _frameStep;
    int _frame = 0;
    std::size_t _next = 0;  // the first line not yet played
    float _delta = 0.0f;
    glm::ivec2 _size;
    glm::ivec2 _shownSize{0, 0};
    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
    bool _quit = false;
    bool _closed = false;

    engine::IPlatform* _window = nullptr;
    float _speed = 1.0f;
    std::function<void(glm::ivec2)> _resize;
    std::optional<Clock::time_point> _due;
};

}  // namespace app
