#pragma once
// The text the player typed this frame, as the platform reports it (keyboard or on-screen keyboard).
// The event system hands it to the focused text field in the input phase and then drops it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

class TextInput {
public:
    enum class Kind { Text, Backspace, Submit };
    struct Entry {
        Kind kind = Kind::Text;
        std::string text;  // UTF-8, for Text
    };

    // More than this many entries in one frame are dropped: a stuck key cannot grow the queue.
    static constexpr std::size_t MaxEntries = 256;

    // The engine's queue, installed on first use.
    static TextInput& Of(Engine& engine);

    void Type(std::string utf8);
    void Backspace();
    void Submit();

    const std::vector<Entry>& Pending() const { return _pending; }
    // Takes this frame's entries out of the queue.
    std::vector<Entry> Take();
    // Every entry the queue ever took in (the dropped ones not counted): what came since a reading is
    // the newest entries of Pending(), so a replay's recorder sees each entry once.
    std::uint64_t Queued() const { return _queued; }

private:
    void Push(Entry entry);

    std::vector<Entry> _pending;
    std::uint64_t _queued = 0;
};

}  // namespace engine
