/*
 * Uploads painted pixels as GL textures and owns them until they are replaced or the cache is
 * destroyed. A lookup tries a texture registered under the sprite's name, then one painted earlier
 * from its recipe, and paints a new one only when both miss. A null sprite, or one with neither,
 * gets the shared white texel. The GL context must be current from construction to destruction.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlMipmaps.h"

namespace engine {

GLuint GlTextureCache::Upload(const PaintedImage& image, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (mipmaps) {
        UploadWithMipmaps(GL_RGBA8, GL_RGBA, 4, image.width, image.height, image.rgba);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
    }
    // GL's default minifying filter expects a mip chain, so a texture without one would be
    // incomplete and must use GL_LINEAR.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GlTextureCache::GlTextureCache() {
    _white = Upload(PaintLayers({}, {1, 1}), false);
    SpriteLayer dot;
    dot.shape = SpriteLayer::Shape::Circle;
    PaintedImage soft = PaintLayers({dot}, {32, 32});
    // Fade the dot's edge so overlapping particles read as smoke and sparks, not discs.
    for (int y = 0; y < soft.height; ++y) {
        for (int x = 0; x < soft.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            // Fades from centre to rim: halfway out, an alpha of 255 becomes 180; at the rim or
            // beyond it is 0.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            auto& alpha = soft.rgba[(static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)) * 4 + 3];
            alpha = static_cast<std::uint8_t>(static_cast<float>(alpha) * std::sqrt(fade));
        }
    }
    _dot = Upload(soft, false);
}

GlTextureCache::~GlTextureCache() {
    glDeleteTextures(1, &_white);
    glDeleteTextures(1, &_dot);
    for (auto& [sprite, entry] : _painted) {
        glDeleteTextures(1, &entry.texture);
    }
    for (auto& [name, texture] : _named) {
        glDeleteTextures(1, &texture);
    }
}

GLuint GlTextureCache::For(const std::shared_ptr<const Sprite>& sprite) {
    if (sprite == nullptr) {
        return _white;
    }
    if (GLuint named = Named(sprite->name); named != 0) {
        return named;
    }
    if (sprite->recipe.empty()) {
        return _white;
    }
    auto found = _painted.find(sprite.get());
    if (found != _painted.end()) {
        // A new sprite can reuse a dead one's address; the weak pointer then fails to match, and
        // the stale texture is deleted and repainted.
        if (found->second.sprite.lock() == sprite) {
            return found->second.texture;
        }
        glDeleteTextures(1, &found->second.texture);
        _painted.erase(found);
    }
    // Caps the longest side without ever enlarging: 512 by 128 becomes 256 by 64. The floor of 1
    // avoids dividing by zero.
    const float longest = std::max({sprite->size.x, sprite->size.y, 1.0f});
    const float scale = std::min(1.0f, static_cast<float>(MaxPaintedSide) / longest);
    const glm::ivec2 texels = glm::max(glm::ivec2(glm::round(sprite->size * scale)), glm::ivec2(1));
    const GLuint texture = Upload(PaintLayers(sprite->recipe, texels), true);
    _painted[sprite.get()] = Entry{sprite, texture};
    return texture;
}

void GlTextureCache::SetNamed(const std::string& name, GLuint texture) {
    auto found = _named.find(name);
    if (found != _named.end()) {
        // Ids handed out earlier for this name become invalid here.
        glDeleteTextures(1, &found->second);
    }
    _named[name] = texture;
}

GLuint GlTextureCache::Named(const std::string& name) const {
    auto found = _named.find(name);
    return found != _named.end() ? found->second : 0;
}

}  // namespace engine
