#include "app/ReplayRecorder.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/TextInput.h"

namespace app {

namespace {

// A typed entry as a replay holds it: text as {"text": "12"}, a key as {"key": "Backspace"}.
nlohmann::ordered_json TypedJson(const engine::TextInput::Entry& entry) {
    switch (entry.kind) {
        case engine::TextInput::Kind::Backspace:
            return {{"key", "Backspace"}};
        case engine::TextInput::Kind::Submit:
            return {{"key", "Submit"}};
        case engine::TextInput::Kind::Text:
            break;
    }
    return {{"text", entry.text}};
}

}  // namespace

ReplayRecorder::ReplayRecorder(engine::IPlatform& inner, std::FILE* out, nlohmann::ordered_json header,
                               float frameStep, const engine::TextInput* typed)
    : _inner(inner),
      _out(out),
      _frameStep(frameStep),
      _typed(typed),
      _typedSeen(typed != nullptr ? typed->Queued() : 0),
      _size(inner.ScreenSize()),
      _writtenSize(_size) {
    std::setvbuf(_out, nullptr, _IOLBF, BUFSIZ);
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
    // Every frame has a line, so a session cut short shows the frame it got to; a frame that differs
    // from the one before in no more than its number has nothing else.
    nlohmann::ordered_json line = {{"f", _frame}};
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
    if (const glm::vec2 scroll = input.ScrollDelta(); scroll != glm::vec2(0.0f)) {
        line["scroll"] = {scroll.x, scroll.y};
    }
    // What was typed since the last frame: the newest entries of the queue, which the event system
    // takes later in this frame.
    if (_typed != nullptr && _typed->Queued() != _typedSeen) {
        const std::vector<engine::TextInput::Entry>& pending = _typed->Pending();
        const auto fresh =
            static_cast<std::size_t>(std::min<std::uint64_t>(_typed->Queued() - _typedSeen, pending.size()));
        nlohmann::ordered_json typed = nlohmann::ordered_json::array();
        for (auto it = pending.end() - static_cast<std::ptrdiff_t>(fresh); it != pending.end(); ++it) {
            typed.push_back(TypedJson(*it));
        }
        line["typed"] = std::move(typed);
        _typedSeen = _typed->Queued();
    }
    if (events.paused.has_value()) {
        line["paused"] = *events.paused;
    }
    if (events.quitRequested) {
        line["quit"] = true;
    }
    std::fprintf(_out, "%s\n", line.dump().c_str());
    return events;
}

void ReplayRecorder::Finish(const std::string& stateLine) {
    nlohmann::ordered_json end = {{"end", _frame}, {"state", stateLine}};
    std::fprintf(_out, "%s\n", end.dump().c_str());
    std::fflush(_out);
}

}  // namespace app
