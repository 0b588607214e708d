/*
 * Reads a recorded session, checks it line by line, and then feeds it to the game as if it were
 * live input. Read refuses a field of the wrong type or range up front, so the platform can fetch
 * the fields later without checks of its own. For each frame NextFrameDelta moves the frame number
 * on and Poll applies that frame's line and steps past it, so the two must be called in that
 * order. Lines hold changes, so the pointer, the button and the screen size carry over from frame
 * to frame.
 */
#include "app/ReplayPlatform.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/core/Input.h"
#include "engine/ui/TextInput.h"

namespace app {

namespace {

// Larger than any screen; a replay asking for more is no recording.
constexpr int MaxScreenSide = 16384;

// A frame's number: a whole number from 0.
int FrameNumber(const nlohmann::json& line, const char* field) {
    // The range is tested on a long long before the value is narrowed: 3000000000 is refused here,
    // where an int would wrap.
    if (!line.contains(field) || !line.at(field).is_number_integer() || line.at(field).get<long long>() < 0 ||
        line.at(field).get<long long>() > std::numeric_limits<int>::max()) {
        throw std::runtime_error(std::string(field) + ": is not a frame number");
    }
    return line.at(field).get<int>();
}

// A number the game's floats hold.
bool IsFloat(const nlohmann::json& value) {
    // Tested as a double, before narrowing: 1e39 is a finite double but lies beyond the largest
    // float, so it is refused.
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// A frame time in seconds.
bool IsSeconds(const nlohmann::json& value) {
    return IsFloat(value) && value.get<double>() >= 0.0;
}

[[noreturn]] void Refuse(const std::string& field, const char* rule) {
    throw std::runtime_error(field + ": " + rule);
}

// A missing field passes, since a line leaves out what did not change. With `screen` set both
// values must be whole numbers from 1 to MaxScreenSide; otherwise they need only fit a float, so a
// scroll of -0.5 is fine.
void CheckPair(const nlohmann::json& line, const char* field, bool screen) {
    if (!line.contains(field)) {
        return;
    }
    const nlohmann::json& pair = line.at(field);
    if (!pair.is_array() || pair.size() != 2) {
        Refuse(field, "is not a pair of numbers");
    }
    for (const nlohmann::json& value : pair) {
        if (screen ? !value.is_number_integer() || value.get<long long>() < 1 ||
                         value.get<long long>() > MaxScreenSide
                   : !IsFloat(value)) {
            Refuse(field, screen ? "is not a screen size in pixels" : "is not a pair of numbers");
        }
    }
}

// The header as a recorder writes it, or an exception naming the field that is not.
void CheckHeader(const nlohmann::json& header) {
    // These fields may be missing, but one of another type would make the later value() calls
    // throw outside Read, where nothing turns the exception into a message.
    for (const char* field : {"build", "content", "ads", "language", "session"}) {
        if (header.contains(field) && !header.at(field).is_string()) {
            Refuse(field, "is not a text");
        }
    }
    // The parser stores whole numbers from 0 as unsigned, so -1 and 1.5 both fail this test.
    if (header.contains("seed") && !header.at("seed").is_number_unsigned()) {
        Refuse("seed", "is not a seed (a whole number from 0)");
    }
    // The seed ends up in a 32-bit unsigned: 4294967295 is the largest taken, 4294967296 is
    // refused.
    if (header.contains("seed") && header.at("seed").get<unsigned long long>() > 0xffffffffull) {
        Refuse("seed", "is not a seed (a whole number from 0)");
    }
    if (header.contains("devTools") && !header.at("devTools").is_boolean()) {
        Refuse("devTools", "is not true or false");
    }
    if (header.contains("locales") &&
        (!header.at("locales").is_array() ||
         !std::all_of(header.at("locales").begin(), header.at("locales").end(),
                      [](const nlohmann::json& locale) { return locale.is_string(); }))) {
        Refuse("locales", "is not a list of texts");
    }
    // Null is a valid record: it stands for a session that had no consent file.
    if (header.contains("consent") && !header.at("consent").is_string() && !header.at("consent").is_null()) {
        Refuse("consent", "is neither a text nor null");
    }
    CheckPair(header, "screen", true);
    if (header.contains("step") && !IsSeconds(header.at("step"))) {
        Refuse("step", "is not a frame time in seconds");
    }
}

// A frame's line as the recorder writes it, or an exception naming the field that is not.
void CheckFrame(const nlohmann::json& line) {
    CheckPair(line, "at", false);
    CheckPair(line, "scroll", false);
    CheckPair(line, "screen", true);
    for (const char* flag : {"down", "tap", "paused", "quit"}) {
        if (line.contains(flag) && !line.at(flag).is_boolean()) {
            Refuse(flag, "is not true or false");
        }
    }
    if (line.contains("dt") && !IsSeconds(line.at("dt"))) {
        Refuse("dt", "is not a frame time in seconds");
    }
    if (!line.contains("typed")) {
        return;
    }
    const nlohmann::json& typed = line.at("typed");
    if (!typed.is_array()) {
        Refuse("typed", "is not a list");
    }
    for (const nlohmann::json& entry : typed) {
        const bool text =
            entry.is_object() && entry.size() == 1 && entry.contains("text") && entry.at("text").is_string();
        // An entry has exactly one member, so {"text": "12"} passes while {"key": "Enter"} or a
        // text and a key together do not. Poll relies on this, as it types whatever is not one of
        // the two keys.
        const bool key = entry.is_object() && entry.size() == 1 && entry.contains("key") &&
                         (entry.at("key") == "Backspace" || entry.at("key") == "Submit");
        if (!text && !key) {
            Refuse("typed", "holds an entry that is neither {\"text\": ...} nor a key (Backspace, Submit)");
        }
    }
}

}  // namespace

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
            // Blank lines are counted too, so the number in an error matches the line an editor
            // shows.
            ++number;
            if (text.empty()) {
                continue;
            }
            nlohmann::json line = nlohmann::json::parse(text);
            if (!line.is_object()) {
                throw std::runtime_error("not a JSON object");
            }
            // A null header means none was read yet. The object check above guarantees that an
            // accepted header is not null.
            if (replay.header.is_null()) {
                if (!line.contains("replay") || line.at("replay") != Version) {
                    throw std::runtime_error("not a replay of version " + std::to_string(Version));
                }
                CheckHeader(line);
                replay.header = std::move(line);
            } else if (line.contains("end")) {
                replay.end = FrameNumber(line, "end");
                if (line.contains("state") && !line.at("state").is_string()) {
                    Refuse("state", "is not a text");
                }
                replay.state = line.value("state", "");
                // The end line closes the recording; whatever follows it is not read.
                break;
            } else {
                const int frame = FrameNumber(line, "f");
                // Frame numbers must rise strictly, starting from 1. Current compares just the
                // next unplayed line with the running frame, so a line that came too late would
                // never match and would hold up the lines behind it.
                if (frame <= lastFrame) {
                    throw std::runtime_error("frame " + std::to_string(frame) + " comes after frame " +
                                             std::to_string(lastFrame));
                }
                CheckFrame(line);
                lastFrame = frame;
                replay.frames.push_back(std::move(line));
            }
        }
        if (replay.header.is_null()) {
            throw std::runtime_error("empty");
        }
        // A session that crashed has no end line: it plays to its last recorded frame, the one the
        // fault came in (every frame has a line, written before the frame's game step).
        if (replay.end == 0) {
            replay.end = lastFrame;
        }
    } catch (const std::exception& problem) {
        // The parser's exceptions and those of the checks meet here, so a bad file gives a message
        // and no half-read replay.
        error = "line " + std::to_string(number) + ": " + problem.what();
        return std::nullopt;
    }
    return replay;
}

// The replay is held by reference and must outlive the platform. A header without a step or a
// screen plays at 1/60 s and 1080x1920.
ReplayPlatform::ReplayPlatform(const ReplayFile& replay, engine::TextInput* typed)
    : _replay(replay),
      _typed(typed),
      _frameStep(replay.header.value("step", 1.0f / 60.0f)),
      _size(replay.header.value("screen", std::vector<int>{1080, 1920}).at(0),
            replay.header.value("screen", std::vector<int>{1080, 1920}).at(1)) {}

void ReplayPlatform::ShowIn(engine::IPlatform& window, float speed, std::function<void(glm::ivec2)> resize) {
    _window = &window;
    // Pace divides by the speed, so zero or less becomes 1.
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
    // Between NextFrameDelta and Poll the new size is still in the unplayed line; after Poll it is
    // in `_size`. Looking in both places gives one answer for the whole frame.
    if (const nlohmann::json* line = Current(); line != nullptr && line->contains("screen")) {
        const auto& size = line->at("screen");
        return {size.at(0).get<int>(), size.at(1).get<int>()};
    }
    return _size;
}

float ReplayPlatform::NextFrameDelta() {
    ++_frame;
    // Frames count from 1, so with an end of 3 the third call raises the quit flag.
    if (_frame >= _replay.end) {
        _quit = true;
    }
    const nlohmann::json* line = Current();
    // The recorder writes "dt" when it differs from the step, so a missing one means the step.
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
        // Closing the window shows through ShouldQuit; the returned events carry a quit request
        // just when the recording has one.
        _closed = _window->Poll(ignored).quitRequested || _window->ShouldQuit();
    }
    engine::PlatformEvents events;
    const nlohmann::json* line = Current();
    const bool wasDown = _down;
    bool tap = false;
    glm::vec2 scroll(0.0f);
    if (line != nullptr) {
        // Must come before `_next` moves on, because ScreenSize looks at the current line.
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
    // `_shownSize` starts at 0x0, which no recorded size can be, so the first Poll in a window
    // asks for a resize.
    if (_window != nullptr && _size != _shownSize && _resize) {
        _resize(_size);
        _shownSize = _size;
    }
    // The edges come from comparing the button with the frame before: up then down gives a press,
    // down then up a release. A tap fell between two frames, so the button may look unchanged, and
    // the flag raises both edges.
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
    // At speed 2 a frame of 1/60 s gets about 8.3 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(_delta) / static_cast<double>(_speed)));
    // A session that hung for a minute does not hang its replay: no frame waits more than a second.
    const auto wait = std::min<Clock::duration>(period, std::chrono::seconds(1));
    // If the last frame was due at 100 ms and the wait is 16 ms, the next is due at 116 ms. Should
    // it already be 130 ms, it is due at once and the following wait counts from 130, so there is
    // no burst of catching up.
    _due = _due.has_value() ? std::max(*_due + wait, now) : now + wait;
    std::this_thread::sleep_until(*_due);
}

}  // namespace app
