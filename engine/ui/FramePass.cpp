/*
 * Builds the frame's pass list by merging two sequences sorted by order: the active objects in
 * front and the root canvases. The world pass always comes first.
 */
#include "engine/ui/FramePass.h"

#include <algorithm>

#include "engine/core/EnabledList.h"
#include "engine/core/Scene.h"
#include "engine/render/InFrontOfCanvas.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::vector<FramePass> FramePass::Plan(const Scene& scene) {
    std::vector<FramePass> passes{FramePass{}};
    std::vector<const InFrontOfCanvas*> fronts;
    if (const auto* list = EnabledList<InFrontOfCanvas>::Find(scene.GetEngine()); list != nullptr) {
        for (const InFrontOfCanvas* front : list->Items()) {
            if (front->IsActiveAndEnabled()) {
                fronts.push_back(front);
            }
        }
    }
    // Stable, so objects of equal order keep their place in the list.
    std::stable_sort(fronts.begin(), fronts.end(), [](const InFrontOfCanvas* a, const InFrontOfCanvas* b) {
        return a->Order() < b->Order();
    });
    auto next = fronts.begin();
    for (const Canvas* canvas : Canvas::InDrawOrder(scene)) {
        // Strictly below, so on a tie the canvas goes first. Canvases 0 and 10 with fronts 0 and 5
        // give canvas 0, front 0, front 5, canvas 10.
        for (; next != fronts.end() && (*next)->Order() < canvas->SortingOrder(); ++next) {
            passes.push_back({.kind = Kind::InFront, .front = *next});
        }
        passes.push_back({.kind = Kind::Canvas, .canvas = canvas});
    }
    for (; next != fronts.end(); ++next) {
        passes.push_back({.kind = Kind::InFront, .front = *next});
    }
    return passes;
}

}  // namespace engine
