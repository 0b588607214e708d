#pragma once
// One step of drawing a frame, in the order a renderer takes them: the world through the main camera,
// each root canvas, and the objects drawn again in front of the canvases under them.

#include <vector>

namespace engine {

class Canvas;
class InFrontOfCanvas;
class Scene;

struct FramePass {
    enum class Kind { World, Canvas, InFront };
    Kind kind = Kind::World;
    const Canvas* canvas = nullptr;          // Kind::Canvas
    const InFrontOfCanvas* front = nullptr;  // Kind::InFront

    // The world first, then the root canvases bottom first; an object in front comes right after the
    // last canvas of its order or below (before every canvas when there is none), so the canvases
    // above its order still cover it.
    static std::vector<FramePass> Plan(const Scene& scene);
};

}  // namespace engine
