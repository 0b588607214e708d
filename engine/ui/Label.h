#pragma once
// A line or block of text in a UI rect: the text, its size, colour and alignment.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Label final : public Graphic {
public:
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    };

    // Labels let taps through by default, so a caption never steals the tap of the button it sits on.
    Label() : Graphic(false) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Canvas units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 0.0f ? size : 1.0f; }
    // The font's name; empty for the game's default font.
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    Alignment TextAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }

private:
    std::string _text;
    std::string _font;
    float _fontSize = 36.0f;
    Alignment _alignment = Alignment::Center;
};

}  // namespace engine
