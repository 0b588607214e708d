#pragma once
// A tween as its starter sees it: options set in the frame it was started, IsActive, Kill.
// Safe to keep across frames: it reads as inactive once the tween ended or its manager is gone.

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    // Running or waiting out its delay: started and neither completed nor killed.
    bool IsActive() const;
    // Stops the tween. With complete, it first jumps to its end value and runs its on-complete.
    void Kill(bool complete = false);

    // Options. They take effect when set in the frame the tween was started, before it runs.
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: how many times it plays (-1 forever); Yoyo plays every second loop backwards.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once when the tween completes (not when it is killed without completing).
    TweenHandle& OnComplete(std::function<void()> callback);
    // On real time, unscaled: it keeps its pace while the game is slowed or frozen.
    TweenHandle& SetUpdate(bool realTime);

    bool operator==(const TweenHandle& other) const = default;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation);

    Ref<TweenManager> _manager;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
