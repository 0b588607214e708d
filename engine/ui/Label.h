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
    // A sprite drawn as a square just before the first line, aligned with the text as one piece (a
    // coin before an amount); empty for none.
    const std::string& Icon() const { return _icon; }
    void SetIcon(std::string sprite) { _icon = std::move(sprite); }
    // A rim around the glyphs in its own colour, `width` canvas units wide, so the text reads on any
    // background; width 0 (the default) draws none.
    glm::vec4 OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutline(glm::vec4 color, float width) {
        _outlineColor = color;
        _outlineWidth = width > 0.0f ? width : 0.0f;
    }

private:
    std::string _text;
    std::string _font;
    std::string _icon;
    glm::vec4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f;
    float _fontSize = 36.0f;
    Alignment _alignment = Alignment::Center;
};

}  // namespace engine
