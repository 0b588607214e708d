/*
 * Averages an image on the CPU into ever smaller copies, down to a single texel, and hands the
 * whole set to GL. Building works only on its arguments; uploading needs a current context and a
 * bound texture. The chain carries sizes and bytes from one to the other, while the caller picks
 * GL formats that must agree with the channel count.
 */
#include "engine/render/gl/GlMipmaps.h"

#include <algorithm>
#include <cstddef>

namespace engine {

MipChain BuildMipChain(int channels, int width, int height, std::vector<std::uint8_t> pixels) {
    MipChain chain;
    chain.channels = channels;
    const auto stride = static_cast<std::size_t>(channels);
    for (;;) {
        chain.levels.push_back({width, height, std::move(pixels)});
        if (width <= 1 && height <= 1) {
            return chain;
        }
        // Points into `levels`, so the next push_back may leave it dangling; `half` must be
        // complete before the loop comes round.
        const std::vector<std::uint8_t>& above = chain.levels.back().pixels;
        const int halfWidth = std::max(width / 2, 1);
        const int halfHeight = std::max(height / 2, 1);
        std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) *
                                       static_cast<std::size_t>(halfHeight) * stride);
        // Clamping matters once one side is down to 1: in a 4x1 level, row 1 reads as row 0 and
        // counts twice.
        auto at = [&](int x, int y, std::size_t channel) {
            const std::size_t texel =
                static_cast<std::size_t>(std::min(y, height - 1)) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(std::min(x, width - 1));
            return static_cast<int>(above[texel * stride + channel]);
        };
        for (int y = 0; y < halfHeight; ++y) {
            for (int x = 0; x < halfWidth; ++x) {
                const std::size_t out = (static_cast<std::size_t>(y) * static_cast<std::size_t>(halfWidth) +
                                         static_cast<std::size_t>(x)) *
                                        stride;
                for (std::size_t c = 0; c < stride; ++c) {
                    const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                    at(2 * x + 1, 2 * y + 1, c);
                    // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1. The largest sum,
                    // 1020, still gives 255.
                    half[out + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        pixels = std::move(half);
        width = halfWidth;
        height = halfHeight;
    }
}

void UploadMipChain(GLint internalFormat, GLenum format, const MipChain& chain) {
    // Rows are packed without padding. Under GL's default alignment of 4, a 2-texel row of 3
    // channels would be read as 8 bytes instead of 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t level = 0; level < chain.levels.size(); ++level) {
        const MipLevel& image = chain.levels[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internalFormat, image.width, image.height, 0,
                     format, GL_UNSIGNED_BYTE, image.pixels.data());
    }
}

}  // namespace engine
