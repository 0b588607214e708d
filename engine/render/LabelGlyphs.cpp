/*
 * Checks whether text can be drawn with the baked label characters. FirstUndrawable decodes the
 * UTF-8 and tests each code point against the ranges, stopping at the first miss.
 */
#include "engine/render/LabelGlyphs.h"

#include <cstdio>

namespace engine {

bool IsLabelGlyph(unsigned codepoint) {
    for (const GlyphRange& range : LabelGlyphRanges) {
        // The end is exclusive: 0x20 with count 0xE0 covers up to 0xFF.
        if (codepoint >= range.first && codepoint < range.first + range.count) {
            return true;
        }
    }
    return false;
}

std::vector<unsigned> DecodeUtf8(std::string_view text) {
    std::vector<unsigned> codepoints;
    codepoints.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // A sequence cut off by the end of the text is caught here, before its missing bytes are
        // read.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            codepoints.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length marker: two bytes keep 5 bits, so 0xD0 0x96 gives 0x10, then
        // 0x416.
        unsigned cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        codepoints.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // still decodes.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return codepoints;
}

std::string FirstUndrawable(std::string_view utf8) {
    for (unsigned codepoint : DecodeUtf8(utf8)) {
        // U+FFFD lies outside the ranges, so malformed bytes are reported too.
        if (!IsLabelGlyph(codepoint)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", codepoint);
            return name;
        }
    }
    return {};
}

}  // namespace engine
