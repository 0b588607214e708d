#pragma once
// A TrueType font baked into one texture atlas (the label characters: Latin, Turkish, Cyrillic), measured
// and laid out for labels.

#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/LabelGlyphs.h"
#include "engine/render/gl/GlMipmaps.h"

namespace engine {

class GlQuadBatch;

// A font's glyphs rasterised into an atlas in memory. Baking needs no GL context, so it can run on
// another thread while the window opens; GlFont::FromBake then uploads it.
struct FontBake {
    std::vector<unsigned> codepoints;  // sorted; glyphs[i] draws codepoints[i]
    std::vector<stbtt_packedchar> glyphs;
    MipChain atlas;  // RGBA, AtlasWidth x AtlasHeight at level 0
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;

    // A glyph of the face, or of its fallback, was baked for the character.
    bool Has(unsigned codepoint) const;
};

class GlFont {
public:
    // The glyphs are baked at this pixel height and scaled to the size asked for.
    static constexpr float BakeSize = 48.0f;

    // None, with the reason, when the file cannot be read or is no font.
    static std::unique_ptr<GlFont> Load(const std::string& path, std::string* error = nullptr,
                                        const std::string& fallbackPath = {});
    // The CPU half of Load; none, with the reason, as Load.
    // Characters the face lacks come from `fallbackPath` when that face has them.
    static std::optional<FontBake> Bake(const std::string& path, std::string* error = nullptr,
                                        const std::string& fallbackPath = {});
    // The GL half: uploads the atlas into a texture of the current context.
    static std::unique_ptr<GlFont> FromBake(FontBake bake);
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    GLuint Texture() const { return _texture; }
    // Pixels at that size.
    float Ascent(float size) const { return _ascent * size / BakeSize; }
    float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * size / BakeSize; }
    float Measure(std::string_view utf8, float size) const;
    // How far the drawn glyphs of one line reach below (negative) and above its baseline, in pixels at
    // that size: where the ink is, which the line height only bounds.
    struct InkSpan {
        float below = 0.0f;
        float above = 0.0f;
    };
    InkSpan Ink(std::string_view utf8, float size) const;
    // Breaks at spaces and newlines so no line is wider than `width` (a single long word stays whole).
    std::vector<std::string> Wrap(std::string_view utf8, float size, float width) const;
    // The same number of lines as Wrap, as even in length as they go: a title that must break breaks
    // near its middle instead of leaving one word alone on the last line.
    std::vector<std::string> WrapBalanced(std::string_view utf8, float size, float width) const;
    // The lines and size a label's text is drawn at in a box: the label's own size when its text wraps
    // into the box at whole words, else the largest size down to MinFitScale of it that does (a word
    // wider than the box, or more lines than it is tall, shrinks the text; a word is never cut).
    struct TextFit {
        float size = 0.0f;
        std::vector<std::string> lines;
        bool fits = false;  // false: even the smallest size overflows the box
    };
    static constexpr float MinFitScale = 0.5f;
    TextFit Fit(std::string_view utf8, float size, float width, float height) const;

    // One line from `origin` on its baseline, y up.
    void Draw(GlQuadBatch& batch, std::string_view utf8, glm::vec2 origin, float size, glm::vec4 color) const;

private:
    GlFont() = default;
    // The baked glyph, else the question mark's; none when not even that was baked.
    const stbtt_packedchar* Glyph(unsigned codepoint) const;

    // Every label character of a face takes about 1024x310 texels at the bake size; a face that
    // outgrows the atlas fails its bake with a message.
    static constexpr int AtlasWidth = 1024;
    static constexpr int AtlasHeight = 512;

    GLuint _texture = 0;
    std::vector<unsigned> _codepoints;
    std::vector<stbtt_packedchar> _glyphs;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
};

}  // namespace engine
