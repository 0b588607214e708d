#pragma once
// The scene's windows as data (assets/scene/ui.json): where each control sits on the 1080x1920 canvas,
// the wheel's segments and timing, and the windows' show/hide tween.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/board/CameraFitter.h"
#include "game/services/UiKit.h"

namespace game {

struct MainSceneUiLayout {
    using Rect = UiRect;
    // The screen's edges the HUD keeps, in canvas units (left, bottom, right, top): the board is framed
    // inside what is left, on a tall screen and on one at least as wide as tall.
    using Margins = CameraFitter::Margins;

    // Every control the scene builder places, by its object name.
    static const std::vector<std::string>& RectNames();

    UiRects rects;
    Margins tallBoardMargins;
    Margins wideBoardMargins;
    std::vector<float> wheelMultipliers;
    float wheelChangeDelay = 0.1f;
    float windowTweenDuration = 0.3f;

    // The rect of a control; RectNames() are all present after a successful load.
    const Rect& At(const std::string& name) const { return rects.at(name); }
};

struct MainSceneUiLayoutResult {
    std::optional<MainSceneUiLayout> layout;
    // The file, the JSON path and what is wrong.
    std::string error;
    bool Ok() const { return layout.has_value(); }
};

MainSceneUiLayoutResult LoadMainSceneUiLayout(const std::filesystem::path& file);

}  // namespace game
