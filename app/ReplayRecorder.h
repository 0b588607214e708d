#pragma once
// A platform that writes down every input the game consumed (frame times, the pointer, the screen size,
// pauses) as JSON lines after a header, while the platform it wraps runs the game as before.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/IPlatform.h"

namespace app {

class ReplayRecorder final : public engine::IPlatform {
public:
    // Writes `header` (with the screen size and the frame step added) as the first line of `out`,
    // which stays the caller's.
    ReplayRecorder(engine::IPlatform& inner, std::FILE* out, nlohmann::ordered_json header, float frameStep);

    glm::ivec2 ScreenSize() const override;
    float NextFrameDelta() override;
    engine::PlatformEvents Poll(engine::Input& input) override;
    void Present() override { _inner.Present(); }
    void PresentUnchanged() override { _inner.PresentUnchanged(); }
    bool ShouldQuit() const override { return _inner.ShouldQuit(); }

    // The last line: how many frames ran and the state they ended in.
    void Finish(const std::string& stateLine);
    int Frames() const { return _frame; }

private:
    engine::IPlatform& _inner;
    std::FILE* _out;
    float _frameStep;
    int _frame = 0;
    float _delta = 0.0f;
    mutable glm::ivec2 _size;
    glm::ivec2 _writtenSize;
    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
};

}  // namespace app
