#pragma once
// The root of one screen-space UI tree, scaled from the 1080x1920 reference resolution to the window.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;
class Scene;

// Scale rule: ScaleFactor = min(screenWidth / 1080, screenHeight / 1920). The reference area always fits
// on screen; a taller phone gets extra canvas height, a wider window extra canvas width. The canvas rect
// is (0, 0)..(screen / ScaleFactor) in canvas units, origin bottom-left like screen pixels.
class Canvas final : public Component {
public:
    static constexpr glm::vec2 ReferenceResolution{1080.0f, 1920.0f};

    // The scale for a screen of that many pixels; 1 for an empty screen, so rects never divide by zero.
    // `upright`: the scale the same screen has turned to portrait, min(long side / 1920, short side /
    // 1080), so a landscape screen draws the controls as large as its portrait does.
    static float ScaleFactorFor(glm::ivec2 screenPixels, bool upright = false);
    // The canvas size, in canvas units, on a screen of that many pixels.
    static glm::vec2 SizeFor(glm::ivec2 screenPixels, bool upright = false);

    // Controls that must keep their size in points whichever way the screen is turned (a HUD) use the
    // upright scale; windows that must fit on the screen whole keep the plain rule.
    bool IsUpright() const { return _upright; }
    void SetUpright(bool upright) { _upright = upright; }

    float ScaleFactor() const;
    glm::vec2 Size() const;
    glm::ivec2 PixelSize() const;

    // Canvases with a higher order draw on top and take taps first; equal orders go by creation.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Active root canvases (those with no canvas above them), bottom first.
    static std::vector<Canvas*> InDrawOrder(const Scene& scene);
    // The same into `roots`, reusing its room.
    static void InDrawOrder(const Scene& scene, std::vector<Canvas*>& roots);
    // This canvas's active, enabled graphics, bottom first: parents before children, children in
    // sibling order, so later siblings draw over earlier ones.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

protected:
    void OnCreate() override;
    // An enabled canvas is listed for InDrawOrder, which then need not search the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _upright = false;
};

}  // namespace engine
