#include "app/ReplayRecorder.h"

#include "engine/core/Input.h"

namespace app {

ReplayRecorder::ReplayRecorder(engine::IPlatform& inner, std::FILE* out, nlohmann::ordered_json header,
                               float frameStep)
    : _inner(inner), _out(out), _frameStep(frameStep), _size(inner.ScreenSize()), _writtenSize(_size) {
    header["screen"] = {_size.x, _size.y};
    header["step"] = frameStep;
    std::fprintf(_out, "%s\n", header.dump().c_str());
}

glm::ivec2 ReplayRecorder::ScreenSize() const {
    _size = _inner.ScreenSize();
    return _size;
}

float ReplayRecorder::NextFrameDelta() {
    ++_frame;
    _delta = _inner.NextFrameDelta();
    return _delta;
}

engine::PlatformEvents ReplayRecorder::Poll(engine::Input& input) {
    const engine::PlatformEvents events = _inner.Poll(input);
    // A line only for a frame that differs from the one before in more than its number.
    nlohmann::ordered_json line;
    if (_delta != _frameStep) {
        line["dt"] = _delta;
    }
    if (_size != _writtenSize) {
        line["screen"] = {_size.x, _size.y};
        _writtenSize = _size;
    }
    if (input.Position() != _position) {
        _position = input.Position();
        line["at"] = {_position.x, _position.y};
    }
    if (input.IsDown() != _down) {
        _down = input.IsDown();
        line["down"] = _down;
    }
    // Both edges in one frame: a press and a release that came between two frames.
    if (input.WentDown() && input.WentUp()) {
        line["tap"] = true;
    }
    if (events.paused.has_value()) {
        line["paused"] = *events.paused;
    }
    if (events.quitRequested) {
        line["quit"] = true;
    }
    if (!line.empty()) {
        nlohmann::ordered_json framed = {{"f", _frame}};
        framed.update(line);
        std::fprintf(_out, "%s\n", framed.dump().c_str());
    }
    // Every second of frames reaches the file, so a crash keeps nearly the whole session.
    if (_frame % 60 == 0) {
        std::fflush(_out);
    }
    return events;
}

void ReplayRecorder::Finish(const std::string& stateLine) {
    nlohmann::ordered_json end = {{"end", _frame}, {"state", stateLine}};
    std::fprintf(_out, "%s\n", end.dump().c_str());
    std::fflush(_out);
}

}  // namespace app
