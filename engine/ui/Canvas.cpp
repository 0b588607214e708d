/*
 * Turns the screen's pixel size into a canvas scale and size, and lists canvases and graphics
 * bottom first. Scale and size are worked out on each call from the engine's current screen size,
 * so a resized window needs no notification. Canvases enter an engine-wide list when enabled and
 * leave it when disabled, and the draw order is built from that list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/EnabledList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::ScaleFactorFor(glm::ivec2 screenPixels, bool upright) {
    if (screenPixels.x <= 0 || screenPixels.y <= 0) {
        return 1.0f;
    }
    glm::vec2 screen(screenPixels);
    if (upright && screen.x > screen.y) {
        screen = {screen.y, screen.x};
    }
    // On 1920x1080 the plain rule gives min(1.78, 0.5625) = 0.5625; upright swaps the sides first
    // and gives 1.
    return std::min(screen.x / ReferenceResolution.x, screen.y / ReferenceResolution.y);
}

glm::vec2 Canvas::SizeFor(glm::ivec2 screenPixels, bool upright) {
    if (screenPixels.x <= 0 || screenPixels.y <= 0) {
        return ReferenceResolution;
    }
    // The real sides are divided, not the swapped ones: 1920x1080 upright is 1920x1080 units, by
    // the plain rule about 3413x1920.
    return glm::vec2(screenPixels) / ScaleFactorFor(screenPixels, upright);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(PixelSize(), _upright);
}

glm::vec2 Canvas::Size() const {
    return SizeFor(PixelSize(), _upright);
}

glm::ivec2 Canvas::PixelSize() const {
    return GetEngine().ScreenSize();
}

void Canvas::OnCreate() {
    RectTransform::Ensure(GetGameObject());
}

void Canvas::OnEnable() {
    EnabledList<Canvas>::Of(GetEngine()).Add(this);
}

void Canvas::OnDisable() {
    EnabledList<Canvas>::Of(GetEngine()).Remove(this);
}

std::vector<Canvas*> Canvas::InDrawOrder(const Scene& scene) {
    std::vector<Canvas*> roots;
    InDrawOrder(scene, roots);
    return roots;
}

void Canvas::InDrawOrder(const Scene& scene, std::vector<Canvas*>& roots) {
    roots.clear();
    const auto* canvases = EnabledList<Canvas>::Find(scene.GetEngine());
    if (canvases == nullptr) {
        return;
    }
    for (Canvas* canvas : canvases->Items()) {
        const RectTransform* rect = canvas->GetComponent<RectTransform>();
        // A canvas with another above it is left out, since its graphics are reached from that
        // root. One without a RectTransform counts as a root.
        if (canvas->IsActiveAndEnabled() && (rect == nullptr || rect->RootCanvas() == canvas)) {
            // Stable: equal orders keep creation order. A scene has a handful of canvases, and an
            // insertion in place takes no buffer, as a stable sort would.
            auto at = roots.end();
            while (at != roots.begin() && (*(at - 1))->SortingOrder() > canvas->SortingOrder()) {
                --at;
            }
            roots.insert(at, canvas);
        }
    }
}

namespace {

// Appends an object's graphics before its children's. An inactive object ends its whole branch,
// while a disabled graphic drops only itself. A canvas further down is no boundary.
void CollectGraphics(const Transform& at, std::vector<Graphic*>& out) {
    const GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) {
            out.push_back(graphic);
        }
    }
    for (const Transform* child : at.Children()) {
        CollectGraphics(*child, out);
    }
}

}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    CollectGraphics(GetTransform(), graphics);
    return graphics;
}

}  // namespace engine
