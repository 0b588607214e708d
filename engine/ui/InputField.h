#pragma once
// A one-line text field: a tap focuses it, typed text goes into it, Enter or a tap elsewhere ends the
// edit. It shows its text through a label and a placeholder label while empty.

#include <cstddef>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Label;

class InputField final : public Selectable {
public:
    // Integer takes digits and one leading minus sign; Standard takes any printable text.
    enum class ContentType { Standard, Integer };

    const std::string& Text() const { return _text; }
    // Sets the text (cut to the limit and filtered for the content type) and tells OnValueChanged.
    void SetText(std::string text);

    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type) { _contentType = type; }
    // Characters (code points) at most; 0 for no limit.
    std::size_t CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(std::size_t limit) { _characterLimit = limit; }

    void SetTextComponent(Label* label);
    void SetPlaceholder(Label* label);

    bool IsFocused() const { return _focused; }
    // Focus from code; the event system does the same for a tap.
    void ActivateInputField();
    // Ends the edit: tells OnEndEdit with the text.
    void DeactivateInputField();

    // Typed input, as the event system hands it to the focused field.
    void Type(const std::string& utf8);
    void Backspace();
    void Submit();

    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnPointerClick() override;

private:
    // Keeps what the content type allows, after `existing` characters already in the field.
    std::string Filter(const std::string& utf8, const std::string& existing) const;
    void Refresh();

    std::string _text;
    ContentType _contentType = ContentType::Standard;
    std::size_t _characterLimit = 0;
    Ref<Label> _textComponent;
    Ref<Label> _placeholder;
    bool _focused = false;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
};

}  // namespace engine
