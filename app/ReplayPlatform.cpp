#include "app/ReplayPlatform.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Input.h"

namespace app {

std::optional<ReplayFile> ReplayFile::Read(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    ReplayFile replay;
    std::string text;
    int number = 0;
    int lastFrame = 0;
    try {
        while (std::getline(in, text)) {
            ++number;
            if (text.empty()) {
                continue;
            }
            nlohmann::json line = nlohmann::json::parse(text);
            if (!line.is_object()) {
                throw std::runtime_error("not a JSON object");
            }
            if (number == 1) {
                if (line.value("replay", 0) != Version) {
                    throw std::runtime_error("not a replay of version " + std::to_string(Version));
                }
                replay.header = std::move(line);
            } else if (line.contains("end")) {
                replay.end = line.at("end").get<int>();
                replay.state = line.value("state", "");
                break;
            } else {
                const int frame = line.at("f").get<int>();
                if (frame <= lastFrame) {
                    throw std::runtime_error("frame " + std::to_string(frame) + " comes after frame " +
                                             std::to_string(lastFrame));
                }
                lastFrame = frame;
                replay.frames.push_back(std::move(line));
            }
        }
        if (number == 0) {
            throw std::runtime_error("empty");
        }
        // A session that crashed has no end line: it plays to its last recorded frame.
        if (replay.end == 0) {
            replay.end = lastFrame;
        }
    } catch (const std::exception& problem) {
        error = "line " + std::to_string(number) + ": " + problem.what();
        return std::nullopt;
    }
    return replay;
}

ReplayPlatform::ReplayPlatform(const ReplayFile& replay)
    : _replay(replay),
      _frameStep(replay.header.value("step", 1.0f / 60.0f)),
      _size(replay.header.value("screen", std::vector<int>{1080, 1920}).at(0),
            replay.header.value("screen", std::vector<int>{1080, 1920}).at(1)) {}

const nlohmann::json* ReplayPlatform::Current() const {
    if (_next < _replay.frames.size() && _replay.frames[_next].at("f").get<int>() == _frame) {
        return &_replay.frames[_next];
    }
    return nullptr;
}

glm::ivec2 ReplayPlatform::ScreenSize() const {
    if (const nlohmann::json* line = Current(); line != nullptr && line->contains("screen")) {
        const auto& size = line->at("screen");
        return {size.at(0).get<int>(), size.at(1).get<int>()};
    }
    return _size;
}

float ReplayPlatform::NextFrameDelta() {
    ++_frame;
    if (_frame >= _replay.end) {
        _quit = true;
    }
    const nlohmann::json* line = Current();
    return line != nullptr ? line->value("dt", _frameStep) : _frameStep;
}

engine::PlatformEvents ReplayPlatform::Poll(engine::Input& input) {
    engine::PlatformEvents events;
    const nlohmann::json* line = Current();
    const bool wasDown = _down;
    bool tap = false;
    if (line != nullptr) {
        _size = ScreenSize();
        if (line->contains("at")) {
            _position = {line->at("at").at(0).get<float>(), line->at("at").at(1).get<float>()};
        }
        _down = line->value("down", _down);
        tap = line->value("tap", false);
        if (line->contains("paused")) {
            events.paused = line->at("paused").get<bool>();
        }
        events.quitRequested = line->value("quit", false);
        ++_next;
    }
    input.SetFrameState(_position, _down, tap || (_down && !wasDown), tap || (!_down && wasDown));
    return events;
}

}  // namespace app
