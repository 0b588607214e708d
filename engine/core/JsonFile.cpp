/*
 * Reads a data file into memory and parses it, turning failures into a false return and a message.
 * The parser's callback both enforces the depth limit and feeds a PathTracker, so the tracker
 * still knows where the parser stood when an exception leaves it. The handlers then place the
 * fault by line and column for broken syntax, or by path for a value that is refused.
 */
#include "engine/core/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Thrown from the parser's callback to stop at the first value nested too deep.
struct TooDeep {};

// Where the parser is, kept from its callback, so a value the parser refuses ("1e400") can be named
// by its path: "units[3].damage".
class PathTracker {
public:
    // Keeps one frame per open container. In {"units":[{},{},{},{"damage":1e400}]} three closed
    // objects bring the array's index to 3, then the key "damage" is stored; the number throws
    // before its value event, so Path gives "units[3].damage".
    void Event(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Kind = nlohmann::json::parse_event_t;
        switch (event) {
            case Kind::object_start:
                _frames.push_back({false, 0, {}});
                break;
            case Kind::array_start:
                _frames.push_back({true, 0, {}});
                break;
            case Kind::key:
                if (!_frames.empty() && parsed.is_string()) {
                    _frames.back().key = parsed.get<std::string>();
                }
                break;
            case Kind::object_end:
            case Kind::array_end:
                if (!_frames.empty()) {
                    _frames.pop_back();
                }
                // The closed container is itself one element of the array around it, so the count
                // goes up after the pop.
                Counted();
                break;
            case Kind::value:
                Counted();
                break;
        }
    }

    std::string Path() const {
        std::string path;
        for (const Frame& frame : _frames) {
            if (frame.array) {
                path += "[" + std::to_string(frame.index) + "]";
            } else if (!frame.key.empty()) {
                path += (path.empty() ? "" : ".") + frame.key;
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
    };

    void Counted() {
        if (!_frames.empty() && _frames.back().array) {
            ++_frames.back().index;
        }
    }

    std::vector<Frame> _frames;
};

// The 1-based line and column of a byte offset, as an editor shows them.
std::string Position(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    const auto before = text.substr(0, end);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    // For "{\n  x" and offset 4, the last newline is at 1, so the column is 4 - 1 = 3. On the
    // first line there is no newline to subtract from, hence end + 1.
    const std::size_t column = lineStart == std::string_view::npos ? end + 1 : end - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann puts its own position in front of the reason; the position above replaces it.
std::string Reason(const std::string& what) {
    // A syntax error carries its detail after "- "; an overflow has no such part, so only the
    // bracketed id in front is cut, leaving "number overflow parsing '1e400'".
    const std::size_t detail = what.find("- ");
    if (detail != std::string::npos) {
        return what.substr(detail + 2);
    }
    const std::size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        error = "cannot be opened (no such file)";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = "is a directory, not a file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, code);
    // If the size cannot be had, reading goes on, and the loop below applies the same limit to the
    // bytes that really arrive.
    if (!code && size > MaxJsonFileBytes) {
        error = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(MaxJsonFileBytes) +
                " a data file may hold";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    // Read in blocks: a stream iterator throws out of the library when the read itself fails.
    text.clear();
    char block[1 << 14];
    // The last, short block makes read fail but still has a count: 20000 bytes come as 16384, then
    // 3616, and the next pass gets 0 and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MaxJsonFileBytes) {
            error = "holds more than the " + std::to_string(MaxJsonFileBytes) + " bytes a data file may hold";
            return false;
        }
    }
    // Reaching the end sets the fail bit too, so only the bad bit tells a real read error.
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool ParseJsonText(std::string_view text, nlohmann::json& json, std::string& error) {
    using Json = nlohmann::json;
    PathTracker tracker;
    Json::parser_callback_t limitDepth = [&tracker](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > MaxJsonDepth) {
            // Returning false would only discard this value and let the parser go on, so an
            // exception is what stops it.
            throw TooDeep{};
        }
        tracker.Event(event, parsed);
        return true;
    };
    try {
        json = Json::parse(text, limitDepth);
        return true;
    } catch (const TooDeep&) {
        error = "nested more than " + std::to_string(MaxJsonDepth) + " levels deep";
    } catch (const Json::parse_error& fault) {
        // The parser counts bytes from 1, while Position wants an offset from 0.
        error =
            Position(text, fault.byte == 0 ? 0 : fault.byte - 1) + ": invalid JSON: " + Reason(fault.what());
    } catch (const Json::exception& fault) {
        // A number too large for a double ("1e400") stops the parser with an out-of-range error.
        const std::string at = tracker.Path();
        error = (at.empty() ? std::string() : at + ": ") + "invalid JSON: " + Reason(fault.what());
    }
    json = nullptr;
    return false;
}

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& json, std::string& error) {
    std::string text;
    // A failed read skips the parse and leaves json as it was, while a failed parse sets it to
    // null.
    return ReadTextFile(path, text, error) && ParseJsonText(text, json, error);
}

}  // namespace engine
