#pragma once
// A captured frame: RGBA8 pixels, top row first, as a PNG file stores them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the top.
    glm::u8vec4 Pixel(int x, int y) const;

    // Writes a PNG; false with the reason when the file cannot be written.
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
    // Reads a PNG written by WritePng (or any 8-bit PNG); an empty image when it cannot.
    static FrameImage ReadPng(const std::string& path);
};

}  // namespace engine
