#pragma once
// Textures with their whole mip chain averaged on the CPU. glGenerateMipmap on a software GL first
// builds a blit shader for the texture's format, which costs tens of milliseconds per format in the
// first frames; a box filter here costs well under one, and needs no GL context, so a chain can be
// made on another thread while the window opens.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Level 0 first, each level half the one before, down to 1x1.
struct MipChain {
    int channels = 4;
    std::vector<MipLevel> levels;
};

// `pixels` holds `channels` bytes per texel, rows bottom to top as GL reads them, and is used up.
MipChain BuildMipChain(int channels, int width, int height, std::vector<std::uint8_t> pixels);

// Binds nothing: uploads into the texture bound to GL_TEXTURE_2D.
void UploadMipChain(GLint internalFormat, GLenum format, const MipChain& chain);

inline void UploadWithMipmaps(GLint internalFormat, GLenum format, int channels, int width, int height,
                              std::vector<std::uint8_t> pixels) {
    UploadMipChain(internalFormat, format, BuildMipChain(channels, width, height, std::move(pixels)));
}

}  // namespace engine
