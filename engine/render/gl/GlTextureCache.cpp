#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/gl/GlMipmaps.h"

namespace engine {

GLuint GlTextureCache::Upload(const MipChain& chain) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadMipChain(GL_RGBA8, GL_RGBA, chain);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GlTextureCache::GlTextureCache() {
    // Every texture the quads sample is of one kind (RGBA, sides powers of two, a full mip chain), so a
    // software GL compiles their shader once: plain white is 4x4 for that.
    PaintedImage white = PaintLayers({}, {4, 4});
    _white = Upload(BuildMipChain(4, white.width, white.height, std::move(white.rgba)));
    SpriteLayer dot;
    dot.shape = SpriteLayer::Shape::Circle;
    PaintedImage soft = PaintLayers({dot}, {32, 32});
    // Fade the dot's edge so overlapping particles read as smoke and sparks, not discs.
    for (int y = 0; y < soft.height; ++y) {
        for (int x = 0; x < soft.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            auto& alpha = soft.rgba[(static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)) * 4 + 3];
            alpha = static_cast<std::uint8_t>(static_cast<float>(alpha) * std::sqrt(fade));
        }
    }
    _dot = Upload(BuildMipChain(4, soft.width, soft.height, std::move(soft.rgba)));
    // The dot alone is sampled from its full picture: soft as it is, it shows no shimmer when small,
    // and a battle's particles cover the screen several times over, where a software rasteriser's
    // mip-mapped sampling costs a fifth of the frame. Its state is met on the second frame drawn
    // (see GlRenderer), off the first frame's path.
    glBindTexture(GL_TEXTURE_2D, _dot);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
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
        if (found->second.sprite.lock() == sprite) {
            return found->second.texture;
        }
        glDeleteTextures(1, &found->second.texture);
        _painted.erase(found);
    }
    std::optional<MipChain> ahead = _ahead.Take(*sprite);
    const GLuint texture = Upload(ahead.has_value() ? *ahead : PaintedSprites::Paint(*sprite));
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
