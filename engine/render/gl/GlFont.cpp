#include "engine/render/gl/GlFont.h"

#include <fstream>
#include <iterator>

#include "engine/render/gl/GlMipmaps.h"
#include "engine/render/gl/GlQuadBatch.h"

namespace engine {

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
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            codepoints.push_back(0xFFFD);
            ++i;
            continue;
        }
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
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return codepoints;
}

std::optional<FontBake> GlFont::Bake(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        if (error != nullptr) {
            *error = "cannot read the font " + path;
        }
        return std::nullopt;
    }
    FontBake bake;
    bake.glyphs.resize(CharCount);
    bake.coverage.resize(static_cast<std::size_t>(AtlasWidth) * AtlasHeight);
    if (stbtt_BakeFontBitmap(data.data(), 0, BakeSize, bake.coverage.data(), AtlasWidth, AtlasHeight,
                             static_cast<int>(FirstChar), static_cast<int>(CharCount),
                             bake.glyphs.data()) <= 0) {
        if (error != nullptr) {
            *error = "the glyphs of " + path + " do not fit the atlas";
        }
        return std::nullopt;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
    bake.ascent = static_cast<float>(ascent) * scale;
    bake.descent = static_cast<float>(descent) * scale;
    bake.lineGap = static_cast<float>(lineGap) * scale;
    return bake;
}

std::unique_ptr<GlFont> GlFont::FromBake(FontBake bake) {
    std::unique_ptr<GlFont> font(new GlFont());
    font->_glyphs = std::move(bake.glyphs);
    font->_ascent = bake.ascent;
    font->_descent = bake.descent;
    font->_lineGap = bake.lineGap;
    // One coverage channel, read as white with that alpha, so text goes through the same tinted batch
    // as sprites at a quarter of the memory an RGBA atlas takes.
    glGenTextures(1, &font->_texture);
    glBindTexture(GL_TEXTURE_2D, font->_texture);
#if MF_WEB
    // WebGL has no texture swizzle: the atlas goes up as white texels carrying the coverage as alpha.
    std::vector<std::uint8_t> texels(bake.coverage.size() * 4, 255);
    for (std::size_t i = 0; i < bake.coverage.size(); ++i) {
        texels[i * 4 + 3] = bake.coverage[i];
    }
    UploadWithMipmaps(GL_RGBA8, GL_RGBA, 4, AtlasWidth, AtlasHeight, std::move(texels));
#else
    UploadWithMipmaps(GL_R8, GL_RED, 1, AtlasWidth, AtlasHeight, std::move(bake.coverage));
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return font;
}

std::unique_ptr<GlFont> GlFont::Load(const std::string& path, std::string* error) {
    std::optional<FontBake> bake = Bake(path, error);
    return bake ? FromBake(std::move(*bake)) : nullptr;
}

GlFont::~GlFont() {
    if (_texture != 0) {
        glDeleteTextures(1, &_texture);
    }
}

const stbtt_bakedchar* GlFont::Glyph(unsigned codepoint) const {
    if (codepoint < FirstChar || codepoint >= FirstChar + CharCount) {
        codepoint = '?';
    }
    return &_glyphs[codepoint - FirstChar];
}

float GlFont::Measure(std::string_view utf8, float size) const {
    float width = 0.0f;
    for (unsigned cp : DecodeUtf8(utf8)) {
        width += Glyph(cp)->xadvance;
    }
    return width * size / BakeSize;
}

std::vector<std::string> GlFont::Wrap(std::string_view utf8, float size, float width) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string_view paragraph = utf8.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, space - at);
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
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
    for (int step = 0; step < 10 && high - low > 1.0f; ++step) {
        const float middle = (low + high) * 0.5f;
        if (Wrap(utf8, size, middle).size() <= lines.size()) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return Wrap(utf8, size, high);
}

void GlFont::Draw(GlQuadBatch& batch, std::string_view utf8, glm::vec2 origin, float size,
                  glm::vec4 color) const {
    const float scale = size / BakeSize;
    const float invX = 1.0f / static_cast<float>(AtlasWidth);
    const float invY = 1.0f / static_cast<float>(AtlasHeight);
    float x = origin.x;
    for (unsigned cp : DecodeUtf8(utf8)) {
        const stbtt_bakedchar& g = *Glyph(cp);
        if (g.x1 > g.x0) {
            // Baked glyph boxes are y-down from the baseline; the canvas is y-up.
            const glm::vec2 min(x + g.xoff * scale,
                                origin.y - (g.yoff + static_cast<float>(g.y1 - g.y0)) * scale);
            const glm::vec2 max(min.x + static_cast<float>(g.x1 - g.x0) * scale, origin.y - g.yoff * scale);
            batch.Rect(_texture, min, max,
                       {static_cast<float>(g.x0) * invX, static_cast<float>(g.y1) * invY,
                        static_cast<float>(g.x1) * invX, static_cast<float>(g.y0) * invY},
                       color);
        }
        x += g.xadvance * scale;
    }
}

}  // namespace engine
