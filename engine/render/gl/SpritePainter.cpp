#include "engine/render/gl/SpritePainter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

float BoxDistance(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Signed distance to a closed polygon (negative inside).
template <std::size_t N>
float PolygonDistance(glm::vec2 p, const std::array<glm::vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// A layer's shape with what every pixel would otherwise work out again: its box in pixels, the turn
// and the star's points.
struct PreparedLayer {
    const SpriteLayer* layer = nullptr;
    glm::vec2 center{0.0f};
    glm::vec2 half{0.0f};
    float shorter = 0.0f;
    bool turned = false;
    float cosine = 1.0f;
    float sine = 0.0f;
    std::array<glm::vec2, 10> star{};
};

PreparedLayer Prepare(const SpriteLayer& layer, glm::vec2 min, glm::vec2 max) {
    PreparedLayer prepared;
    prepared.layer = &layer;
    prepared.center = (min + max) * 0.5f;
    prepared.half = (max - min) * 0.5f;
    prepared.shorter = std::min(prepared.half.x, prepared.half.y) * 2.0f;
    if (layer.rotation != 0.0f) {
        // The shape turns one way, so the point turns the other.
        const float angle = glm::radians(-layer.rotation);
        prepared.turned = true;
        prepared.cosine = std::cos(angle);
        prepared.sine = std::sin(angle);
    }
    if (layer.shape == SpriteLayer::Shape::Star) {
        const float outer = std::min(prepared.half.x, prepared.half.y);
        for (int i = 0; i < 10; ++i) {
            const float angle = glm::radians(90.0f + 36.0f * static_cast<float>(i));
            const float r = i % 2 == 0 ? outer : outer * 0.4f;
            prepared.star[static_cast<std::size_t>(i)] = {std::cos(angle) * r, std::sin(angle) * r};
        }
    }
    return prepared;
}

// Pixels; negative inside the shape.
float LayerDistance(const PreparedLayer& prepared, glm::vec2 p) {
    const SpriteLayer& layer = *prepared.layer;
    const glm::vec2 half = prepared.half;
    glm::vec2 local = p - prepared.center;
    if (prepared.turned) {
        local = {prepared.cosine * local.x - prepared.sine * local.y,
                 prepared.sine * local.x + prepared.cosine * local.y};
    }
    switch (layer.shape) {
        case SpriteLayer::Shape::Rect:
            return BoxDistance(local, half, 0.0f);
        case SpriteLayer::Shape::RoundedRect:
            return BoxDistance(
                local, half,
                std::clamp(layer.cornerRadius * prepared.shorter, 0.0f, std::min(half.x, half.y)));
        case SpriteLayer::Shape::Circle: {
            const glm::vec2 scaled = local / glm::max(half, glm::vec2(1e-3f));
            return (glm::length(scaled) - 1.0f) * std::min(half.x, half.y);
        }
        case SpriteLayer::Shape::Triangle:
            return PolygonDistance<3>(
                local, {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y), glm::vec2(0.0f, half.y)});
        case SpriteLayer::Shape::Star:
            return PolygonDistance<10>(local, prepared.star);
    }
    return 1e9f;
}

// The pixels a layer can touch: every shape lies in its area (turned, in the circle about the area's
// centre), and a pixel is touched only closer than half a pixel to it. An ellipse's distance is
// measured in its own squashed space, which stretches that half pixel along the longer axis.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

PixelBox Reach(const PreparedLayer& prepared, glm::ivec2 size) {
    const glm::vec2 half = prepared.half;
    const float shorter = std::min(half.x, half.y);
    if (shorter < 0.0f || (shorter == 0.0f && prepared.layer->shape == SpriteLayer::Shape::Circle)) {
        // An area given right to left or top to bottom, or a flat ellipse, may paint anywhere: it is
        // painted over the whole sprite, as it always was.
        return {0, 0, size.x, size.y};
    }
    glm::vec2 reach = half + glm::vec2(0.5f);
    if (prepared.layer->shape == SpriteLayer::Shape::Circle) {
        const glm::vec2 axes = glm::max(half, glm::vec2(1e-3f));
        reach = axes + 0.5f * axes / shorter;
    }
    if (prepared.turned) {
        reach = glm::vec2(glm::length(reach));
    }
    // A pixel more on every side keeps float rounding at the border on the safe side.
    reach += glm::vec2(1.0f);
    const auto clampTo = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    PixelBox box;
    box.x0 = clampTo(std::floor(prepared.center.x - reach.x), size.x);
    box.y0 = clampTo(std::floor(prepared.center.y - reach.y), size.y);
    box.x1 = clampTo(std::ceil(prepared.center.x + reach.x), size.x);
    box.y1 = clampTo(std::ceil(prepared.center.y + reach.y), size.y);
    return box;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PaintedImage PaintLayers(const std::vector<SpriteLayer>& layers, glm::ivec2 size) {
    PaintedImage image;
    image.width = std::max(size.x, 1);
    image.height = std::max(size.y, 1);
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4,
                      layers.empty() ? 255 : 0);
    if (!layers.empty()) {
        // Clear pixels carry the first layer's colour, so filtering at a shape's edge fades its own
        // colour out instead of darkening toward black.
        const glm::u8vec3 fringe(
            glm::round(glm::clamp(glm::vec3(layers.front().color), 0.0f, 1.0f) * 255.0f));
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = fringe.r;
            image.rgba[i + 1] = fringe.g;
            image.rgba[i + 2] = fringe.b;
        }
    }
    const glm::vec2 extent(image.width, image.height);
    for (const SpriteLayer& layer : layers) {
        const glm::vec2 min = glm::vec2(layer.area.x, layer.area.y) * extent;
        const glm::vec2 max = glm::vec2(layer.area.z, layer.area.w) * extent;
        const float line = layer.lineWidth * std::min(max.x - min.x, max.y - min.y);
        const PreparedLayer prepared = Prepare(layer, min, max);
        const PixelBox box = Reach(prepared, {image.width, image.height});
        // Where an opaque layer covers a pixel fully, "over" leaves exactly its own colour.
        const std::array<std::uint8_t, 4> solid = {ToByte(layer.color.r), ToByte(layer.color.g),
                                                   ToByte(layer.color.b), 255};
        for (int y = box.y0; y < box.y1; ++y) {
            std::uint8_t* row =
                &image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4];
            for (int x = box.x0; x < box.x1; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float d = LayerDistance(prepared, p);
                if (line > 0.0f) {
                    d = std::abs(d + line * 0.5f) - line * 0.5f;
                }
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * layer.color.a;
                if (coverage <= 0.0f) {
                    continue;
                }
                std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
                if (coverage == 1.0f) {
                    std::copy(solid.begin(), solid.end(), px);
                    continue;
                }
                // Straight "over" compositing in 0..1.
                const float dstA = static_cast<float>(px[3]) / 255.0f;
                const float outA = coverage + dstA * (1.0f - coverage);
                for (int c = 0; c < 3; ++c) {
                    const float dst = static_cast<float>(px[c]) / 255.0f;
                    const float out =
                        outA > 0.0f ? (layer.color[c] * coverage + dst * dstA * (1.0f - coverage)) / outA
                                    : 0.0f;
                    px[c] = ToByte(out);
                }
                px[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
            }
        }
    }
    return image;
}

}  // namespace engine
