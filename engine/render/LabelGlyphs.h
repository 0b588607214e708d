#pragma once
// The characters every label face is baked with: what a text the game shows may hold.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct GlyphRange {
    unsigned first;
    unsigned count;
};

// Latin-1, Latin Extended-A (Turkish, Central European), Cyrillic, general punctuation (dashes,
// quotes, the ellipsis), the euro and the infinity sign.
inline constexpr GlyphRange LabelGlyphRanges[] = {{0x20, 0xE0},   {0x100, 0x80}, {0x400, 0x60},
                                                  {0x2010, 0x18}, {0x20AC, 1},   {0x221E, 1}};

bool IsLabelGlyph(unsigned codepoint);

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::vector<unsigned> DecodeUtf8(std::string_view text);

// The first character of the UTF-8 text no label face is baked with, as "U+0416"; empty when all are.
std::string FirstUndrawable(std::string_view utf8);

}  // namespace engine
