/*
 * Queues text and key entries in arrival order until Take empties the queue; one instance is kept
 * as an engine service.
 */
#include "engine/ui/TextInput.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

TextInput& TextInput::Of(Engine& engine) {
    if (TextInput* existing = engine.GetService<TextInput>()) {
        return *existing;
    }
    return engine.AddService(std::make_unique<TextInput>());
}

void TextInput::Type(std::string utf8) {
    if (!utf8.empty()) {
        Push({Kind::Text, std::move(utf8)});
    }
}

void TextInput::Backspace() {
    Push({Kind::Backspace, {}});
}

void TextInput::Submit() {
    Push({Kind::Submit, {}});
}

void TextInput::Push(Entry entry) {
    // A full queue drops the new entry and keeps the older ones; _queued grows only for entries
    // stored, and Take doesn't reset it.
    if (_pending.size() < MaxEntries) {
        _pending.push_back(std::move(entry));
        ++_queued;
    }
}

std::vector<TextInput::Entry> TextInput::Take() {
    std::vector<Entry> taken;
    taken.swap(_pending);
    return taken;
}

}  // namespace engine
