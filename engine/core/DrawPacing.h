#pragma once
// Which frames are drawn. Every frame is drawn while anything moves beyond idle animation: a touch
// or a scene load and the second after it, a tween that ends, a one-shot effect, or what the game marks as
// motion (a battle). Screens that only breathe (the lobby, a result window at rest) may say so, and are then
// drawn at IdleRate. The game steps every frame either way; only drawing and presenting are saved.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Engine;

class DrawPacing {
public:
    // Frames a second of a screen at rest: its idle animations are slow, their steps small.
    static constexpr double IdleRate = 6.0;
    // Seconds a touch keeps the full rate: the flights, scrolls and effects it starts.
    static constexpr double TouchHold = 1.0;

    explicit DrawPacing(Engine& engine) : _engine(engine) {}

    // The engine's, made on first use.
    static DrawPacing& Of(Engine& engine);

    // This frame's screen would do with the idle rate; asked again every frame it holds.
    void AllowIdleRate() { _idleAllowedFrame = Frame(); }
    // Something moves this frame that must be drawn as it moves.
    void HoldFullRate() { _motionFrame = Frame(); }

    // Decided once a frame, in the render phase, after everything that moves has moved.
    bool DrawThisFrame();
    // Whether this frame was decided and not drawn: then the last picture stays on screen.
    bool SkippedThisFrame() const { return _decidedFrame == Frame() && !_drawn; }

private:
    std::uint64_t Frame() const;

    Engine& _engine;
    std::uint64_t _idleAllowedFrame = ~std::uint64_t{0};
    std::uint64_t _motionFrame = ~std::uint64_t{0};
    std::uint64_t _decidedFrame = ~std::uint64_t{0};
    bool _drawn = true;
    double _lastDraw = -1e9;   // real time of the last frame drawn
    double _lastTouch = -1e9;  // real time of the last touch, press or move, or scene load
    int _loadCount = 0;
    glm::vec2 _lastPointer{0.0f};
    glm::ivec2 _lastScreen{0};
};

}  // namespace engine
