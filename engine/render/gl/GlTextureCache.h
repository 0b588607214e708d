#pragma once
// GL textures for the sprites the frame draws, painted from their recipes (ahead, or on first use), plus the
// textures the renderer makes itself (plain white, the soft particle dot, portraits by name).

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/render/gl/GlMipmaps.h"
#include "engine/render/gl/PaintedSprites.h"
#include "engine/render/gl/SpritePainter.h"

namespace engine {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    GLuint White() const { return _white; }
    // The particles' soft dot, sampled without its mip levels.
    GLuint Dot() const { return _dot; }
    // The sprite's texture; sprites with an image but no recipe draw plain (the game ships no image
    // files), tinted by their renderer's colour.
    GLuint For(const std::shared_ptr<const Sprite>& sprite);
    // Textures made elsewhere (unit portraits), found by sprite name before any painted sprite; the
    // cache takes ownership.
    void SetNamed(const std::string& name, GLuint texture);
    GLuint Named(const std::string& name) const;
    int PaintedCount() const { return static_cast<int>(_painted.size()); }
    // Sprites painted before the first frame; a sprite found there is not painted again.
    void SetPaintedAhead(PaintedSprites painted) { _ahead = std::move(painted); }

    // An RGBA texture with its mip chain, filtered as every sprite is.
    static GLuint Upload(const MipChain& chain);

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        GLuint texture = 0;
    };
    GLuint _white = 0;
    GLuint _dot = 0;
    std::unordered_map<const Sprite*, Entry> _painted;
    std::unordered_map<std::string, GLuint> _named;
    PaintedSprites _ahead;
};

}  // namespace engine
