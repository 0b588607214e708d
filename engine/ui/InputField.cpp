/*
 * Holds one line of UTF-8 text, filters what goes into it and keeps the labels and listeners
 * informed. SetText and Type both pass through Filter, so the stored text stays valid UTF-8, and
 * Backspace relies on that to remove whole characters. A change is stored first, then shown by
 * Refresh, then announced. Typing and deleting work only while the field is focused, and
 * DeactivateInputField is the one place where an edit ends.
 */
#include "engine/ui/InputField.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`, or 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms of ASCII characters, so two-byte leads begin
    // at 0xC2.
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    // Leads above 0xF4 would encode values past U+10FFFF, the end of Unicode.
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so "é", two bytes long, counts as
// one.
std::size_t CodePoints(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// Walks the input one character at a time and carries the count and minus state over from
// `existing`. For an Integer field that is empty, "-1-2" gives "-12": the second minus no longer
// comes first. With a limit of 3 and "12" in the field, "345" gives "3".
std::string InputField::Filter(const std::string& utf8, const std::string& existing) const {
    std::string kept;
    std::size_t count = CodePoints(existing);
    bool hasMinus = existing.find('-') != std::string::npos;
    bool empty = existing.empty();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = SequenceLength(lead);
        // A sequence cut short by the end of the input is invalid too, which also keeps the loop
        // below inside the string.
        bool valid = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            ++i;  // a broken byte is dropped, the rest still gets in
            continue;
        }
        // Line breaks and tabs fall under this, which keeps the text to one line.
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        bool allowed = !control;
        if (allowed && _contentType == ContentType::Integer) {
            const bool digit = lead >= '0' && lead <= '9';
            const bool minus = lead == '-' && empty && !hasMinus;
            allowed = length == 1 && (digit || minus);
            hasMinus = hasMinus || minus;
        }
        if (allowed && (_characterLimit == 0 || count < _characterLimit)) {
            kept.append(utf8, i, length);
            ++count;
            empty = false;
        }
        i += length;
    }
    return kept;
}

void InputField::SetText(std::string text) {
    std::string filtered = Filter(text, {});
    // Unchanged text raises no event, so a listener that sets the same text again does not loop.
    // The labels are still refreshed.
    if (filtered == _text) {
        Refresh();
        return;
    }
    _text = std::move(filtered);
    Refresh();
    _onValueChanged.Invoke(_text);
}

void InputField::SetTextComponent(Label* label) {
    _textComponent = label;
    Refresh();
}

void InputField::SetPlaceholder(Label* label) {
    _placeholder = label;
    Refresh();
}

void InputField::Refresh() {
    if (_textComponent) {
        _textComponent->SetText(_text);
    }
    if (_placeholder) {
        _placeholder->GetGameObject().SetActive(_text.empty());
    }
}

void InputField::ActivateInputField() {
    if (_focused || !CanReact()) {
        return;
    }
    // Set before the event system is told, so a call back into this method returns at once.
    _focused = true;
    if (EventSystem* events = EventSystem::Current(GetEngine())) {
        events->SetFocus(this);
    }
}

// Clears the flag first, so a nested call returns early and OnEndEdit is told once per edit. The
// event system's focus is dropped only if it still points here; otherwise another field would lose
// its focus.
void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    _focused = false;
    if (EventSystem* events = EventSystem::Current(GetEngine());
        events != nullptr && events->Focused() == this) {
        events->SetFocus(nullptr);
    }
    _onEndEdit.Invoke(_text);
}

void InputField::Type(const std::string& utf8) {
    if (!_focused) {
        return;
    }
    const std::string kept = Filter(utf8, _text);
    if (kept.empty()) {
        return;
    }
    _text += kept;
    Refresh();
    _onValueChanged.Invoke(_text);
}

void InputField::Backspace() {
    if (!_focused || _text.empty()) {
        return;
    }
    // For "aé" (61 C3 A9) the cut starts at A9, steps back to C3 and leaves "a".
    std::size_t cut = _text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) {
        --cut;  // a whole character goes, not one byte of it
    }
    _text.erase(cut);
    Refresh();
    _onValueChanged.Invoke(_text);
}

void InputField::Submit() {
    DeactivateInputField();
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    Refresh();
}

// A field disabled in mid-edit ends that edit, so OnEndEdit listeners still get the text.
void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnPointerClick() {
    ActivateInputField();
}

}  // namespace engine
