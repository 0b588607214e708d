#pragma once
// A platform that plays a recorded session back: the recorded frame times, pointer, screen sizes and
// pauses, frame by frame, until the frame the recording ended on.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IPlatform.h"

namespace app {

// A recorded session as read from its file.
struct ReplayFile {
    static constexpr int Version = 1;
    nlohmann::json header;
    std::vector<nlohmann::json> frames;  // lines of the frames that differ from the one before, in order
    int end = 0;                         // frames the session ran; 0 when it did not end cleanly
    std::string state;                   // the state line it ended with, when it did

    // Reads a replay; none, with the reason in `error` ("line N: ..."), when it cannot be played.
    static std::optional<ReplayFile> Read(const std::string& path, std::string& error);
};

class ReplayPlatform final : public engine::IPlatform {
public:
    explicit ReplayPlatform(const ReplayFile& replay);

    glm::ivec2 ScreenSize() const override;
    float NextFrameDelta() override;
    engine::PlatformEvents Poll(engine::Input& input) override;
    void Present() override {}
    bool ShouldQuit() const override { return _quit; }

    int Frames() const { return _frame; }

private:
    // The line of the frame now running, if it has one.
    const nlohmann::json* Current() const;

    const ReplayFile& _replay;
    float _frameStep;
    int _frame = 0;
    std::size_t _next = 0;  // the first line not yet played
    glm::ivec2 _size;
    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
    bool _quit = false;
};

}  // namespace app
