/*
 * Looks up single pixels in a top-down RGBA buffer and moves the whole buffer to and from PNG
 * files through stb.
 */
#include "engine/render/gl/FrameImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine {

glm::u8vec4 FrameImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // Rows follow each other without padding, four bytes a pixel: at width 10, pixel (3, 2) starts
    // at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool FrameImage::WritePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error != nullptr) {
            *error = "no frame to write";
        }
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        if (error != nullptr) {
            *error = "cannot write " + path;
        }
        return false;
    }
    return true;
}

FrameImage FrameImage::ReadPng(const std::string& path) {
    FrameImage image;
    int channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds, which the size
    // computed below relies on.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) {
        return FrameImage{};
    }
    image.rgba.assign(
        data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
