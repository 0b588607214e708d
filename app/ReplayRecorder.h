#pragma once
// A platform that writes down every input the game consumed (frame times, the pointer, the mouse
// wheel, typed text and keys, the screen size, pauses) as JSON lines after a header, while the platform
// it wraps runs the game as before.

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/IPlatform.h"

namespace engine {
class TextInput;
}

namespace app {

class ReplayRecorder final : public engine::IPlatform {
public:
    // Writes `header` (with the screen size and the frame step added) as the first line of `out`,
    // which stays the caller's and is written a line at a time from now on, so a crash loses nothing
    // the game consumed. What reaches `typed` (keyboard text and keys for a text field) is recorded
    // with the frame that consumed it.
    ReplayRecorder(engine::IPlatform& inner, std::FILE* out, nlohmann::ordered_json header, float frameStep,
                   const engine::TextInput* typed = nullptr);

    glm::ivec2 ScreenSize() const override;
    float NextFrameDelta() override;
    engine::PlatformEvents Poll(engine::Input& input) override;
    void Present() override { _inner.Present(); }
    void PresentUnchanged() override { _inner.PresentUnchanged(); }
    bool ShouldQuit() const override { return _inner.ShouldQuit(); }
    std::vector<std::string> PreferredLocales() const override { return _inner.PreferredLocales(); }

    // The last line: how many frames ran and the state they ended in.
    void Finish(const std::string& stateLine);
    int Frames() const { return _frame; }

private:
    engine::IPlatform& _inner;
    std::FILE* _out;
    float _frameStep;
    const engine::TextInput* _typed;
    std::uint64_t _typedSeen = 0;
    int _frame = 0;
    float _delta = 0.0f;
    mutable glm::ivec2 _size;
    glm::ivec2 _writtenSize;
    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
};

}  // namespace app
