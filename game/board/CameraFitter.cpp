/*
 * Recomputes the camera's field of view and lens shift on each late update from the window's
 * aspect, the live cells' positions and the HUD margins. The field of view for the aspect comes
 * first, the cells are projected with it, and the resulting screen box is fitted into the room
 * between the margins. Every pass starts from the stored reference field of view, not from the
 * camera's current one, so results don't build up from frame to frame.
 */
#include "game/board/CameraFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Canvas.h"
#include "game/board/GridController.h"
#include "game/units/Sell.h"

namespace game {

void CameraFitter::Setup(engine::Camera* camera, float fieldOfView) {
    _camera = camera;
    _fieldOfView = fieldOfView;
    OnLateUpdate();
}

// Setup and SetBoard may come in either order: without a camera the fit returns early, and without
// grids only the aspect is applied.
void CameraFitter::SetBoard(std::vector<GridController*> grids, Margins tall, Margins wide,
                            float standHeight) {
    _grids.clear();
    for (GridController* grid : grids) {
        _grids.emplace_back(grid);
    }
    _tall = tall;
    _wide = wide;
    _standHeight = standHeight;
    OnLateUpdate();
}

float CameraFitter::FieldOfViewFor(float referenceFieldOfView, float aspect) {
    if (aspect <= 0.0f) {
        return referenceFieldOfView;
    }
    // The same half-width in view as the reference shape shows.
    const float halfWidth = std::tan(glm::radians(referenceFieldOfView) * 0.5f) * ReferenceAspect;
    const float fitted = glm::degrees(2.0f * std::atan(halfWidth / aspect));
    // With a reference of 60, an aspect of 0.45 widens to about 71.6, while an aspect of 1 would
    // give about 36 and stops at 46. Taking the smaller of floor and reference keeps a scene
    // framed below 46 from being widened by the floor.
    return std::clamp(fitted, std::min(MinFieldOfView, referenceFieldOfView), 120.0f);
}

CameraFitter::View CameraFitter::Fit(float fieldOfView, glm::vec4 board, glm::vec4 room) {
    const glm::vec2 boardSize(board.z - board.x, board.w - board.y);
    // The tiny minimum keeps the shrink above zero when the margins use up a whole axis.
    const glm::vec2 roomSize(std::max(room.z - room.x, 1e-3f), std::max(room.w - room.y, 1e-3f));
    float shrink = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (boardSize[axis] > roomSize[axis]) {
            shrink = std::min(shrink, roomSize[axis] / boardSize[axis]);
        }
    }
    View view;
    // Size on screen goes with one over the tangent of the half angle, so dividing the tangent by
    // the shrink scales the picture by exactly that factor.
    view.fieldOfView =
        shrink < 1.0f ? glm::degrees(2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) / shrink))
                      : fieldOfView;
    // The picture shrinks about the screen's middle; then it moves by the least that brings it inside.
    const glm::vec2 low(room.x - board.x * shrink, room.y - board.y * shrink);
    // A board of -1 to 1 in a room of -0.8 to 1 shrinks by 0.9, and both bounds become 0.1, so the
    // picture shifts by 0.1. A board with space to spare has bounds on either side of zero, or the
    // nearer bound is taken.
    const glm::vec2 high(room.z - board.z * shrink, room.w - board.w * shrink);
    for (int axis = 0; axis < 2; ++axis) {
        view.lensShift[axis] =
            std::clamp(0.0f, std::min(low[axis], high[axis]), std::max(low[axis], high[axis]));
    }
    return view;
}

void CameraFitter::OnLateUpdate() {
    engine::Camera* camera = _camera.Get();
    if (camera == nullptr) {
        return;
    }
    const float fieldOfView = FieldOfViewFor(_fieldOfView, camera->Aspect());
    engine::ScreenProjection projection = camera->Projection();
    // The camera still carries the last fit, so the cells are measured through a copy with the
    // unfitted field of view and no shift.
    projection.tanHalfFieldOfView = std::tan(glm::radians(fieldOfView) * 0.5f);
    projection.lensShift = glm::vec2(0.0f);
    // The box starts inside out; if no grid adds a point, low stays above high and the fit below
    // is skipped.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const engine::Ref<GridController>& ref : _grids) {
        const GridController* grid = ref.Get();
        if (grid == nullptr) {
            continue;
        }
        glm::vec3 min(1e9f);
        glm::vec3 max(-1e9f);
        bool any = false;
        grid->ForEachSell([&](const Sell& sell) {
            // The removal cell stands apart, beside the grid, where the layout keeps it clear of the
            // buttons; the grid's own cells make the board.
            if (sell.number < 0) {
                return;
            }
            const glm::vec3 position = sell.GetTransform().Position();
            min = glm::min(min, position);
            max = glm::max(max, position);
            any = true;
        });
        if (!any) {
            continue;
        }
        // Half a cell beyond the outer cells' middles across (five columns), most of a row along (three
        // rows: a vehicle is longer than its cell), and up to the badges.
        const glm::vec3 half((max.x - min.x) / 8.0f, 0.0f, (max.z - min.z) * 0.4f);
        // With outer middles at x 0 and 8 a cell is 2 wide and each side grows by 1. With rows at
        // z 0, 5 and 10 each end grows by 4.
        min -= half;
        max += half;
        max.y += _standHeight;
        // The three bits of the counter pick min or max per axis. All eight corners are projected
        // because perspective decides which of them lie outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 point((corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y,
                                  (corner & 4) != 0 ? max.z : min.z);
            const glm::vec2 screen(projection.WorldToScreenPoint(point));
            const glm::vec2 ndc = screen / projection.size * 2.0f - 1.0f;
            low = glm::min(low, ndc);
            high = glm::max(high, ndc);
        }
    }
    View view{fieldOfView, glm::vec2(0.0f)};
    if (low.x <= high.x) {
        const glm::ivec2 pixels = camera->PixelSize();
        const float scale = engine::Canvas::ScaleFactorFor(pixels, true);
        const glm::vec2 canvas = glm::vec2(pixels) / scale;
        const Margins& margins = engine::AspectPlacement::IsWideShape(canvas) ? _wide : _tall;
        const glm::vec2 size(pixels);
        // Margins are in canvas units, so the scale turns them into pixels first: 100 units at
        // scale 1 on a screen 1000 pixels wide move the left edge from -1 to -0.8.
        const glm::vec4 room(
            -1.0f + 2.0f * margins.left * scale / size.x, -1.0f + 2.0f * margins.bottom * scale / size.y,
            1.0f - 2.0f * margins.right * scale / size.x, 1.0f - 2.0f * margins.top * scale / size.y);
        view = Fit(fieldOfView, {low.x, low.y, high.x, high.y}, room);
    }
    camera->SetFieldOfView(view.fieldOfView);
    camera->SetLensShift(view.lensShift);
}

}  // namespace game
