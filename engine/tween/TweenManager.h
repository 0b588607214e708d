#pragma once
// Runs every tween of an engine in the frame's tweens phase: moves, scales, rotations, punches and
// float values (fill amounts) over time, with eases, delays, loops and completion callbacks.
//
// A tween started in any step first runs in the next tweens phase (the same frame when started in
// OnUpdate or a routine) and that first run already counts the frame's time. A tween whose target is
// destroyed stops silently. The per-frame path allocates nothing once the pools have grown.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/IFrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Engine;
class Transform;

class TweenManager final : public Object, public IFrameSystem {
public:
    TweenManager() = default;
    ~TweenManager() override;

    // The engine's manager, installed on first use as a service ticking in the tweens phase.
    static TweenManager& Of(Engine& engine);

    // ---- Transform tweens (the target is the Transform) ----
    TweenHandle Move(Transform& target, glm::vec3 to, float duration);       // world position
    TweenHandle LocalMove(Transform& target, glm::vec3 to, float duration);  // local position
    TweenHandle Scale(Transform& target, glm::vec3 to, float duration);      // local scale
    TweenHandle Scale(Transform& target, float to, float duration) {
        return Scale(target, glm::vec3(to), duration);
    }
    // World rotation, along the shorter arc.
    TweenHandle Rotate(Transform& target, glm::quat to, float duration);
    // World rotation to Euler angles in degrees (see Euler in Math.h).
    TweenHandle Rotate(Transform& target, glm::vec3 toEulerDegrees, float duration) {
        return Rotate(target, Euler(toEulerDegrees), duration);
    }
    TweenHandle LocalRotate(Transform& target, glm::quat to, float duration);

    // Punches shake the value around where it was and return it exactly there at the end.
    // vibrato: full oscillations over the duration; elasticity (0 to 1): how far it swings back past
    // the start, 1 as far as forward, 0 not at all. Punches default to a linear ease.
    TweenHandle PunchPosition(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);  // local position
    TweenHandle PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);  // local scale
    TweenHandle PunchRotation(Transform& target, glm::vec3 punchEulerDegrees, float duration,
                              int vibrato = 10,
                              float elasticity = 1.0f);  // local rotation

    // Reduced motion, for tweens started from now on: a punch (or shake) ends at once where it started,
    // its callbacks still run. A long move, scale or rotation (LongTweenSeconds or more, or looping
    // without end) shows where it rests at once: a finite one its end, an endless Yoyo its start, and
    // keeps its time, so everything waiting on it waits as long as before. Short moves and value
    // tweens (fill bars) run as they are: they show a change of state rather than decorate it.
    void SetReducedMotion(bool reduced) { _reducedMotion = reduced; }
    bool ReducedMotion() const { return _reducedMotion; }
    static constexpr float LongTweenSeconds = 0.5f;

    // ---- Values ----
    // A float read through getter when the tween starts and written through setter each frame. The
    // target is the object the value belongs to: the tween stops with it and is killed through it, and
    // neither accessor is called once it is destroyed.
    TweenHandle Float(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                      float to, float duration);
    // The fill amount of anything with FillAmount() and SetFillAmount(float) (a UI image).
    // The value's accessors are called only while the target lives (see Float), so they hold the
    // target by pointer, small enough for the callables to need no heap.
    template <class T>
    TweenHandle FillAmount(T& target, float to, float duration) {
        T* raw = &target;
        return Float(
            target, [raw] { return raw->FillAmount(); }, [raw](float value) { raw->SetFillAmount(value); },
            to, duration);
    }

    // ---- Stopping ----
    // With complete, each tween first jumps to its end value and runs its on-complete. The end of an
    // endless tween is where a loop ends: its start value for Yoyo, its end value for Restart.
    void Kill(TweenHandle handle, bool complete = false);
    // Every tween whose target is `target`; for a GameObject, also those on its components.
    // Returns how many were stopped.
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);

    bool IsActive(const TweenHandle& handle) const;
    // Started and neither completed nor killed.
    int ActiveCount() const;
    // Grows the pools ahead, so that starting this many tweens allocates nothing but their callbacks.
    void Reserve(int tweens);

    // Advances every tween: game-time tweens by gameDelta, real-time ones by realDelta.
    void Update(float gameDelta, float realDelta);
    void Tick(FramePhase phase, Engine& engine) override;

private:
    friend class TweenHandle;
    bool _reducedMotion = false;

    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        LocalScale,
        Rotation,
        LocalRotation,
        PunchPosition,
        PunchScale,
        PunchRotation,
        Float,
    };
    enum class State : std::uint8_t { Free, Waiting, Running, Dead };

    struct Tween {
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool realTime = false;
        bool captured = false;
        bool calm = false;  // started under reduced motion: a long one rests instead of moving
        int loops = 1;
        int vibrato = 10;
        float elasticity = 1.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        double elapsed = 0.0;  // since the start, delay included
        Ref<Object> target;
        Transform* transform = nullptr;  // the target, for transform kinds; valid while the target lives
        glm::vec3 fromVector{0.0f};
        glm::vec3 toVector{0.0f};  // the punch, for punches
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fromValue = 0.0f;
        float toValue = 0.0f;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    TweenHandle Start(Kind kind, Object& target, Transform* transform);
    TweenHandle StartPunch(Kind kind, Transform& target, glm::vec3 punch, float duration, int vibrato,
                           float elasticity);
    Tween* Find(const TweenHandle& handle);
    const Tween* Find(const TweenHandle& handle) const;
    void Capture(Tween& tween);
    // Writes the value at eased progress `t` of one loop; `t` is exactly 0 or 1 at the ends.
    void Apply(Tween& tween, float t);
    // Ends the tween: with complete, writes its end value and runs its on-complete.
    void Finish(std::uint32_t index, bool complete);
    void Retire(std::uint32_t index);

    std::deque<Tween> _tweens;             // slots; a deque keeps them in place while callbacks start more
    std::vector<std::uint32_t> _free;      // retired slots to reuse
    std::vector<std::uint32_t> _running;   // started in an earlier tweens phase, in start order
    std::vector<std::uint32_t> _starting;  // started since the last tweens phase
    Engine* _engine = nullptr;
};

}  // namespace engine
