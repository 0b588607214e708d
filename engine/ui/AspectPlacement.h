#pragma once
// A second placement of a UI element for wide screens: while its canvas is wider than tall the element
// stands at the wide anchor and position (or its pictures hide), otherwise where it was laid out.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

class AspectPlacement final : public Component {
public:
    // The anchor is also the pivot, as the layout files place elements.
    void SetWide(glm::vec2 anchor, glm::vec2 position);
    // Hides the element's own pictures on wide screens instead of moving it.
    void SetHiddenWhenWide(bool hidden) { _hiddenWhenWide = hidden; }
    bool IsWide() const { return _wide; }

    // Applies the placement for the canvas's current shape.
    void Apply();

protected:
    void OnStart() override { Apply(); }
    void OnLateUpdate() override { Apply(); }

private:
    // What the last placement saw: a canvas above it and the screen. While the canvas is still there
    // and the screen kept its size, the shape is the same and nothing needs doing.
    Ref<Canvas> _canvas;
    glm::ivec2 _screen{0};
    bool _hasWide = false;
    bool _hiddenWhenWide = false;
    bool _captured = false;
    bool _wide = false;
    glm::vec2 _wideAnchor{0.0f};
    glm::vec2 _widePosition{0.0f};
    glm::vec2 _tallAnchorMin{0.0f};
    glm::vec2 _tallAnchorMax{0.0f};
    glm::vec2 _tallPivot{0.0f};
    glm::vec2 _tallPosition{0.0f};
};

}  // namespace engine
