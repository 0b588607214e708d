#pragma once
// The three clocks: game time (scaled), real time (unscaled since start) and frame time.

#include <cstdint>

namespace engine {

class Time {
public:
    // A stall longer than this does not move the game further in one frame.
    static constexpr float MaxFrameTime = 0.1f;
    // Waits resume this close to their deadline, so float durations meet fixed frame steps exactly.
    static constexpr double DeadlineTolerance = 1e-6;

    float GameTime() const { return static_cast<float>(_gameTime); }
    float RealTime() const { return static_cast<float>(_realTime); }
    double PreciseGameTime() const { return _gameTime; }
    double PreciseRealTime() const { return _realTime; }
    // The scaled, capped length of the last frame.
    float FrameTime() const { return _frameTime; }
    // The real length of the last frame.
    float UnscaledFrameTime() const { return _unscaledFrameTime; }
    float TimeScale() const { return _timeScale; }
    // 0 freezes game time; real time goes on. Negative scales count as 0.
    void SetTimeScale(float scale);
    // Frames stepped so far; the first frame is frame 1.
    std::uint64_t FrameCount() const { return _frameCount; }

    // Starts a frame that took `realDelta` seconds (the engine calls it first thing in a frame).
    void Advance(float realDelta);
    void Reset();

private:
    double _gameTime = 0.0;
    double _realTime = 0.0;
    float _frameTime = 0.0f;
    float _unscaledFrameTime = 0.0f;
    float _timeScale = 1.0f;
    std::uint64_t _frameCount = 0;
};

}  // namespace engine
