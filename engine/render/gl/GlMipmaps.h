#pragma once
// Uploads a texture with its whole mip chain averaged on the CPU. glGenerateMipmap on a software GL
// first builds a blit shader for the texture's format, which costs tens of milliseconds per format
// in the first frames; a box filter here costs well under one.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine {

// Binds nothing: uploads into the texture bound to GL_TEXTURE_2D. `pixels` holds `channels` bytes
// per texel, rows bottom to top as GL reads them, and is used up.
void UploadWithMipmaps(GLint internalFormat, GLenum format, int channels, int width, int height,
                       std::vector<std::uint8_t> pixels);

}  // namespace engine
