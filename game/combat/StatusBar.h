#pragma once
// The health bar floating above a unit: the health fraction, a trailing fraction, the side's tint,
// drawn as three world sprites (a dark back, the trailing bar and the tinted fill over it).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class RenderAssets;
class SpriteRenderer;
}  // namespace engine

namespace game {

class MergedUnit;

class StatusBar : public engine::Component {
public:
    // Painted white pills, tinted by the renderers: the back hangs on its centre, the fills on the
    // edge they grow from.
    static constexpr const char* BackSpriteName = "StatusBarBack";
    static constexpr const char* FillSpriteName = "StatusBarFill";
    // World size of the whole bar and the margin of the back around the fills.
    static constexpr float Width = 1.6f;
    static constexpr float Height = 0.26f;
    static constexpr float Inset = 0.05f;
    static constexpr float InnerWidth = Width - 2.0f * Inset;
    static constexpr float InnerHeight = Height - 2.0f * Inset;
    static constexpr int BackOrder = 10;

    // The stage badge beside the bar: the unit's level in its line as a digit on a disc.
    static constexpr float BadgeSize = 0.8f;
    static constexpr int BadgeStages = 9;
    static constexpr const char* BadgeSpritePrefix = "StageBadge";
    // The bar's sprites, all painted by the art data: the back, the fill, and a badge per stage.
    static std::vector<std::string> SpriteNames();

    void Setup(const MergedUnit& unit);
    virtual void Refresh(float value, float maxValue);

    float Value() const { return _value; }
    float PrevValue() const { return _prevValue; }
    // The fill the bar shows (clamped to 0..1).
    float Fill() const { return engine::Clamp01(_value); }
    // The fill the trailing bar shows (clamped to 0..1).
    float SlowFill() const { return engine::Clamp01(_prevValue); }
    glm::vec4 Tint() const { return _tint; }
    // The world orientation the bar keeps whatever way the unit turns.
    glm::quat FixedRotation() const { return _rotation; }
    // Tilt of the bar about the world x axis, in degrees.
    static constexpr float Tilt = -22.0f;

    // The drawn layers; none before the first set-up.
    engine::SpriteRenderer* Background() const { return _background.Get(); }
    engine::SpriteRenderer* Image() const { return _image.Get(); }
    engine::SpriteRenderer* SlowBar() const { return _slowBar.Get(); }
    engine::SpriteRenderer* StageBadge() const { return _badge.Get(); }
    // The stage the badge shows; 0 without one.
    int Stage() const { return _stage; }

protected:
    void OnUpdate() override;

private:
    void EnsureLayers();
    void ShowFills();
    void ShowSlowFill();

    engine::Ref<engine::SpriteRenderer> _background;
    engine::Ref<engine::SpriteRenderer> _image;
    engine::Ref<engine::SpriteRenderer> _slowBar;
    engine::Ref<engine::SpriteRenderer> _badge;
    int _stage = 0;
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The unit's turn and the bar's own the last time the bar was turned back to its fixed turn:
    // while neither changed, the bar still stands as it should.
    bool _held = false;
    glm::quat _heldParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _heldLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _value = 1.0f;
    float _prevValue = 1.0f;
    glm::vec4 _tint{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace game
