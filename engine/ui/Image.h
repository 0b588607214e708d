#pragma once
// A sprite drawn in a UI rect, tinted, optionally filled part way (health bars, charge bars, arrows).

#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    // Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top;
    // FillOrigin flips the start edge (1: right, top, bottom).
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() : Graphic(true) {}

    // Sprites are drawn by name; an empty name draws a plain rect in the colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // The sprite's size in pixels, when known; SetNativeSize sizes the rect to it.
    glm::vec2 SpriteSize() const { return _spriteSize; }
    void SetSpriteSize(glm::vec2 size) { _spriteSize = size; }
    void SetNativeSize();

    Type ImageType() const { return _type; }
    void SetImageType(Type type) { _type = type; }
    FillMethod Fill() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }

    // 0..1: how much of the image shows when filled. Values outside are clamped and NaN reads as 0,
    // so a bar fed a negative health shows empty.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    std::string _sprite;
    glm::vec2 _spriteSize{0.0f};
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
};

}  // namespace engine
