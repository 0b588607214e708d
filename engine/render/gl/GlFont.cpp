/*
 * Turns a font file into a texture atlas of glyphs, then measures, breaks and draws UTF-8 text
 * with it. Bake does the CPU work and FromBake uploads the result to the current GL context; Load
 * runs one after the other. Code points and glyphs sit in parallel tables in sorted order, and the
 * text methods look characters up through Glyph. Metrics are stored in pixels at BakeSize and
 * scaled on use. Fit builds on WrapBalanced, that on Wrap, and Wrap on Measure, so line breaks
 * follow the same advances Draw steps by.
 */
#include "engine/render/gl/GlFont.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/render/LabelGlyphs.h"
#include "engine/render/gl/GlMipmaps.h"
#include "engine/render/gl/GlQuadBatch.h"

namespace engine {

namespace {

// A font file's bytes and stb's view of it; none when the file is missing or no font.
struct FontFile {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};

    // info keeps pointing into data, so data must stay unchanged while info is in use. A file that
    // cannot be opened leaves data empty, which is tested before stb reads from it.
    bool Open(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return !data.empty() &&
               stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
    }
    bool Has(unsigned codepoint) const {
        return stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) != 0;
    }
};

// Packs the code points from one face into the atlas, their glyphs in the same order.
bool Pack(stbtt_pack_context& context, const FontFile& font, std::vector<int>& codepoints,
          std::vector<stbtt_packedchar>& glyphs) {
    if (codepoints.empty()) {
        return true;
    }
    glyphs.resize(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = GlFont::BakeSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = glyphs.data();
    return stbtt_PackFontRanges(&context, font.data.data(), 0, &range, 1) != 0;
}

}  // namespace

std::optional<FontBake> GlFont::Bake(const std::string& path, std::string* error,
                                     const std::string& fallbackPath) {
    FontFile font;
    if (!font.Open(path)) {
        if (error != nullptr) {
            *error = "cannot read the font " + path;
        }
        return std::nullopt;
    }
    // A character the face lacks is drawn from the fallback face (when there is one that has it), at
    // the same pixel height, so a title in any language shows every letter.
    FontFile fallback;
    // A fallback equal to the main path would lack the same characters, so it is skipped; one that
    // fails to open is no error.
    const bool hasFallback = !fallbackPath.empty() && fallbackPath != path && fallback.Open(fallbackPath);
    std::vector<int> own;
    std::vector<int> borrowed;
    for (const GlyphRange& range : LabelGlyphRanges) {
        for (unsigned cp = range.first; cp < range.first + range.count; ++cp) {
            // A space goes with the main face even when that face does not map it. A character
            // neither face has is left out, and Glyph later answers with the question mark.
            if (font.Has(cp) || cp == ' ') {
                own.push_back(static_cast<int>(cp));
            } else if (hasFallback && fallback.Has(cp)) {
                borrowed.push_back(static_cast<int>(cp));
            }
        }
    }
    FontBake bake;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(AtlasWidth) * AtlasHeight);
    stbtt_pack_context context;
    std::vector<stbtt_packedchar> ownGlyphs;
    std::vector<stbtt_packedchar> borrowedGlyphs;
    // Stride 0 means tightly packed rows, and 1 texel of padding keeps linear filtering at level 0
    // off the neighbouring glyph. Both faces go through this one context and so share a texture.
    bool packed = stbtt_PackBegin(&context, coverage.data(), AtlasWidth, AtlasHeight, 0, 1, nullptr) != 0;
    packed = packed && Pack(context, font, own, ownGlyphs) &&
             (borrowed.empty() || Pack(context, fallback, borrowed, borrowedGlyphs));
    stbtt_PackEnd(&context);
    if (!packed) {
        if (error != nullptr) {
            *error = "the glyphs of " + path + " do not fit the atlas";
        }
        return std::nullopt;
    }
    // One table sorted by code point: both lists come in code point order, so a merge keeps it.
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < own.size() || b < borrowed.size()) {
        // Takes the smaller code point, or whatever list is left. No tie can occur, since a
        // character goes into one list or the other. Own 65, 67 and borrowed 66 come out as 65,
        // 66, 67.
        const bool takeOwn = b >= borrowed.size() || (a < own.size() && own[a] < borrowed[b]);
        // Pushed before the glyph, because the next line advances a or b.
        bake.codepoints.push_back(static_cast<unsigned>(takeOwn ? own[a] : borrowed[b]));
        bake.glyphs.push_back(takeOwn ? ownGlyphs[a++] : borrowedGlyphs[b++]);
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Line metrics come from the main face alone, so borrowed glyphs do not change the line
    // height. With ascent 1500 and descent -500 the scale is 48 / 2000 = 0.024, giving 36 and -12
    // pixels; LineHeight subtracts the descent and gets 48 plus the gap.
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&font.info, BakeSize);
    bake.ascent = static_cast<float>(ascent) * scale;
    bake.descent = static_cast<float>(descent) * scale;
    bake.lineGap = static_cast<float>(lineGap) * scale;
    // White texels carrying the coverage as alpha: text then samples its atlas in the very state the
    // sprites do, so the driver builds no shader of its own for it.
    std::vector<std::uint8_t> texels(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        texels[i * 4 + 3] = coverage[i];
    }
    bake.atlas = BuildMipChain(4, AtlasWidth, AtlasHeight, std::move(texels));
    return bake;
}

std::unique_ptr<GlFont> GlFont::FromBake(FontBake bake) {
    std::unique_ptr<GlFont> font(new GlFont());
    font->_glyphs = std::move(bake.glyphs);
    font->_codepoints = std::move(bake.codepoints);
    font->_ascent = bake.ascent;
    font->_descent = bake.descent;
    font->_lineGap = bake.lineGap;
    glGenTextures(1, &font->_texture);
    glBindTexture(GL_TEXTURE_2D, font->_texture);
    UploadMipChain(GL_RGBA8, GL_RGBA, bake.atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return font;
}

std::unique_ptr<GlFont> GlFont::Load(const std::string& path, std::string* error,
                                     const std::string& fallbackPath) {
    std::optional<FontBake> bake = Bake(path, error, fallbackPath);
    return bake ? FromBake(std::move(*bake)) : nullptr;
}

GlFont::~GlFont() {
    if (_texture != 0) {
        glDeleteTextures(1, &_texture);
    }
}

bool FontBake::Has(unsigned codepoint) const {
    // Relies on the sorted table, and unlike GlFont::Glyph does not accept the question mark
    // instead.
    return std::binary_search(codepoints.begin(), codepoints.end(), codepoint);
}

const stbtt_packedchar* GlFont::Glyph(unsigned codepoint) const {
    auto it = std::lower_bound(_codepoints.begin(), _codepoints.end(), codepoint);
    if (it == _codepoints.end() || *it != codepoint) {
        // No face in use has it: a question mark, which every face has.
        it = std::lower_bound(_codepoints.begin(), _codepoints.end(), static_cast<unsigned>('?'));
        if (it == _codepoints.end() || *it != '?') {
            return nullptr;
        }
    }
    return &_glyphs[static_cast<std::size_t>(it - _codepoints.begin())];
}

float GlFont::Measure(std::string_view utf8, float size) const {
    float width = 0.0f;
    for (unsigned cp : DecodeUtf8(utf8)) {
        if (const stbtt_packedchar* glyph = Glyph(cp)) {
            width += glyph->xadvance;
        }
    }
    return width * size / BakeSize;
}

GlFont::InkSpan GlFont::Ink(std::string_view utf8, float size) const {
    InkSpan span;
    bool any = false;
    for (unsigned cp : DecodeUtf8(utf8)) {
        const stbtt_packedchar* glyph = Glyph(cp);
        // A glyph without a box, such as a space, leaves no ink; text made up of these gives a
        // span of zeros.
        if (glyph == nullptr || glyph->x1 <= glyph->x0) {
            continue;
        }
        // Baked glyph boxes are y-down from the baseline, as Draw places them.
        const float below = -(glyph->yoff + static_cast<float>(glyph->y1 - glyph->y0));
        // With yoff -30 and a box 34 texels high, below is -4 and above is 30; at size 24 they end
        // as -2 and 15.
        const float above = -glyph->yoff;
        // The first inked glyph sets the span instead of being compared with 0: a line of
        // quotation marks lies wholly above the baseline, so its below is positive.
        span.below = any ? std::min(span.below, below) : below;
        span.above = any ? std::max(span.above, above) : above;
        any = true;
    }
    span.below *= size / BakeSize;
    span.above *= size / BakeSize;
    return span;
}

std::vector<std::string> GlFont::Wrap(std::string_view utf8, float size, float width) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Runs up to and including the size, so empty text gives one empty line and a trailing newline
    // adds one more. The last start lands past the size and ends the loop.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string_view paragraph = utf8.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, space - at);
            // Empty words from repeated spaces still add their space inside a line, while spaces
            // at the start of a line vanish.
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // The first word of a line is taken unmeasured, which is why an overlong word stays
            // whole and no empty line is pushed before it.
            if (!line.empty() && Measure(candidate, size) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> GlFont::WrapBalanced(std::string_view utf8, float size, float width) const {
    std::vector<std::string> lines = Wrap(utf8, size, width);
    if (lines.size() < 2 || utf8.find('\n') != std::string_view::npos) {
        return lines;
    }
    // The narrowest width that still needs no more lines.
    float low = width / static_cast<float>(lines.size());
    float high = width;
    // high holds a width known to need no more lines, low a lower guess. For 400 pixels and two
    // lines the search starts between 200 and 400 and tries 300 first.
    for (int step = 0; step < 10 && high - low > 1.0f; ++step) {
        const float middle = (low + high) * 0.5f;
        if (Wrap(utf8, size, middle).size() <= lines.size()) {
            high = middle;
        } else {
            low = middle;
        }
    }
    // Wrapped again at high, since the last middle tried may have needed too many lines.
    return Wrap(utf8, size, high);
}

GlFont::TextFit GlFont::Fit(std::string_view utf8, float size, float width, float height) const {
    TextFit fit;
    const float smallest = size * MinFitScale;
    // Each try is 6% smaller, and the clamp makes the last land exactly on the smallest size,
    // which ends the loop: 40, 37.6, 35.3 and so on down to 20.
    for (float at = size;; at = std::max(at * 0.94f, smallest)) {
        fit.size = at;
        fit.lines = WrapBalanced(utf8, at, width);
        float widest = 0.0f;
        for (const std::string& line : fit.lines) {
            widest = std::max(widest, Measure(line, at));
        }
        // One line only has to fit across: a caption's box may be drawn lower than its line.
        const bool tallEnough =
            fit.lines.size() < 2 || LineHeight(at) * static_cast<float>(fit.lines.size()) <= height;
        // Wrap exceeds the width just for a single word, so too wide a line means a word too long
        // at this size.
        fit.fits = widest <= width + 0.5f && tallEnough;
        if (fit.fits || at <= smallest) {
            return fit;
        }
    }
}

void GlFont::Draw(GlQuadBatch& batch, std::string_view utf8, glm::vec2 origin, float size,
                  glm::vec4 color) const {
    const float scale = size / BakeSize;
    const float invX = 1.0f / static_cast<float>(AtlasWidth);
    const float invY = 1.0f / static_cast<float>(AtlasHeight);
    float x = origin.x;
    for (unsigned cp : DecodeUtf8(utf8)) {
        const stbtt_packedchar* glyph = Glyph(cp);
        if (glyph == nullptr) {
            continue;
        }
        const stbtt_packedchar& g = *glyph;
        if (g.x1 > g.x0) {
            // Baked glyph boxes are y-down from the baseline; the canvas is y-up.
            const glm::vec2 min(x + g.xoff * scale,
                                origin.y - (g.yoff + static_cast<float>(g.y1 - g.y0)) * scale);
            const glm::vec2 max(min.x + static_cast<float>(g.x1 - g.x0) * scale, origin.y - g.yoff * scale);
            // v runs from y1 to y0, as atlas rows go down while min is the bottom corner. With
            // yoff -30, height 34, scale 0.5 and the baseline at 100, the quad spans y 98 to 115.
            batch.Rect(_texture, min, max,
                       {static_cast<float>(g.x0) * invX, static_cast<float>(g.y1) * invY,
                        static_cast<float>(g.x1) * invX, static_cast<float>(g.y0) * invY},
                       color);
        }
        x += g.xadvance * scale;
    }
}

}  // namespace engine
