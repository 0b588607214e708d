#include "app/ReplayPlatform.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/core/Input.h"
#include "engine/ui/TextInput.h"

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
                if (line.contains("typed") && !line.at("typed").is_array()) {
                    throw std::runtime_error("frame " + std::to_string(frame) + ": typed is not a list");
                }
                lastFrame = frame;
                replay.frames.push_back(std::move(line));
            }
        }
        if (number == 0) {
            throw std::runtime_error("empty");
        }
        // A session that crashed has no end line: it plays to its last recorded frame, the one the
        // fault came in (every frame has a line, written before the frame's game step).
        if (replay.end == 0) {
            replay.end = lastFrame;
        }
    } catch (const std::exception& problem) {
        error = "line " + std::to_string(number) + ": " + problem.what();
        return std::nullopt;
    }
    return replay;
}

ReplayPlatform::ReplayPlatform(const ReplayFile& replay, engine::TextInput* typed)
    : _replay(replay),
      _typed(typed),
      _frameStep(replay.header.value("step", 1.0f / 60.0f)),
      _size(replay.header.value("screen", std::vector<int>{1080, 1920}).at(0),
            replay.header.value("screen", std::vector<int>{1080, 1920}).at(1)) {}

void ReplayPlatform::ShowIn(engine::IPlatform& window, float speed, std::function<void(glm::ivec2)> resize) {
    _window = &window;
    _speed = speed > 0.0f ? speed : 1.0f;
    _resize = std::move(resize);
}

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
    _delta = line != nullptr ? line->value("dt", _frameStep) : _frameStep;
    if (_window != nullptr) {
        Pace();
    }
    return _delta;
}

engine::PlatformEvents ReplayPlatform::Poll(engine::Input& input) {
    if (_window != nullptr) {
        // The window's events are handled (it stays responsive) but none of them reach the game.
        engine::Input ignored;
        _closed = _window->Poll(ignored).quitRequested || _window->ShouldQuit();
    }
    engine::PlatformEvents events;
    const nlohmann::json* line = Current();
    const bool wasDown = _down;
    bool tap = false;
    glm::vec2 scroll(0.0f);
    if (line != nullptr) {
        _size = ScreenSize();
        if (line->contains("at")) {
            _position = {line->at("at").at(0).get<float>(), line->at("at").at(1).get<float>()};
        }
        _down = line->value("down", _down);
        tap = line->value("tap", false);
        if (line->contains("scroll")) {
            scroll = {line->at("scroll").at(0).get<float>(), line->at("scroll").at(1).get<float>()};
        }
        if (line->contains("typed") && _typed != nullptr) {
            for (const nlohmann::json& entry : line->at("typed")) {
                const std::string key = entry.value("key", "");
                if (key == "Backspace") {
                    _typed->Backspace();
                } else if (key == "Submit") {
                    _typed->Submit();
                } else {
                    _typed->Type(entry.value("text", ""));
                }
            }
        }
        if (line->contains("paused")) {
            events.paused = line->at("paused").get<bool>();
        }
        events.quitRequested = line->value("quit", false);
        ++_next;
    }
    if (_window != nullptr && _size != _shownSize && _resize) {
        _resize(_size);
        _shownSize = _size;
    }
    input.SetFrameState(_position, _down, tap || (_down && !wasDown), tap || (!_down && wasDown));
    input.SetScrollDelta(scroll);
    return events;
}

void ReplayPlatform::Present() {
    if (_window != nullptr) {
        _window->Present();
    }
}

void ReplayPlatform::PresentUnchanged() {
    if (_window != nullptr) {
        _window->PresentUnchanged();
    }
}

void ReplayPlatform::Pace() {
    // Each frame starts its recorded time after the one before; a frame the window took longer over
    // is not made up for.
    const Clock::time_point now = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(_delta) / static_cast<double>(_speed)));
    _due = _due.has_value() ? std::max(*_due + period, now) : now + period;
    std::this_thread::sleep_until(*_due);
}

}  // namespace app
