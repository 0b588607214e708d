#pragma once
// A second placement of a UI element for wide screens: while its canvas is at least as wide as tall the
// element stands at the wide anchor and position, with a size of its own if given (or its pictures
// hide), otherwise where it was laid out. A square screen counts as wide: beside a board that fills
// its height there is room, above and below it none.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

class AspectPlacement final : public Component {
public:
    // The anchor is also the pivot, as the layout files place elements.
    void SetWide(glm::vec2 anchor, glm::vec2 position, std::optional<glm::vec2> size = std::nullopt);
    // Whether a canvas of that size takes the wide placements.
    static bool IsWideShape(glm::vec2 canvasSize) { return canvasSize.x >= canvasSize.y; }
    // Hides the element's own pictures on wide screens instead of moving it.
    void SetHiddenWhenWide(bool hidden) { _hiddenWhenWide = hidden; }
    // Hides them on tall screens instead (a plate only the wide placement needs).
    void SetHiddenWhenTall(bool hidden) { _hiddenWhenTall = hidden; }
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
    bool _hiddenWhenTall = false;
    bool _applied = false;
    bool _captured = false;
    bool _wide = false;
    glm::vec2 _wideAnchor{0.0f};
    glm::vec2 _widePosition{0.0f};
    std::optional<glm::vec2> _wideSize;
    glm::vec2 _tallSize{0.0f};
    glm::vec2 _tallAnchorMin{0.0f};
    glm::vec2 _tallAnchorMax{0.0f};
    glm::vec2 _tallPivot{0.0f};
    glm::vec2 _tallPosition{0.0f};
};

}  // namespace engine
