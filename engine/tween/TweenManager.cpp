/*
 * Drives tweens from a pool of slots. Starting one takes a slot from _free, or adds one to
 * _tweens, and queues its index in _starting; Update moves the index to _running, captures the
 * start value once the delay is over, writes eased values and finally hands ended slots back to
 * _free. A handle holds a slot index and a generation, so one kept too long finds nothing. Killing
 * only marks a slot Dead: indices leave the lists in Update alone, so setters and callbacks may
 * start or kill tweens while a list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Float durations meet fixed frame steps exactly: a tween ends in the frame its time is reached.
constexpr double kEndTolerance = Time::DeadlineTolerance;

// The ends are returned as they are because the formula can round: from 100000000 to 1, the float
// difference is -100000000 and the sum at t = 1 would be 0. Other values of t are not clamped, so
// eases that overshoot carry past either end.
glm::vec3 Blend(const glm::vec3& from, const glm::vec3& to, float t) {
    if (t == 0.0f) {
        return from;
    }
    if (t == 1.0f) {
        return to;
    }
    return from + (to - from) * t;
}

// The punch offset, as a fraction of the punch, at progress p: `vibrato` damped sine waves whose
// backward half-waves are scaled by elasticity. The first crest reaches the full punch; 0 at both ends.
float PunchWave(float p, int vibrato, float elasticity) {
    // An overshooting ease such as OutBack can take p outside 0 to 1. The punch then rests at its
    // start, since Apply writes the captured value itself for a wave of exactly 0.
    if (p <= 0.0f || p >= 1.0f) {
        return 0.0f;
    }
    float waves = static_cast<float>(vibrato);
    float wave = std::sin(2.0f * kPi * waves * p);
    if (wave < 0.0f) {
        wave *= elasticity;
    }
    // The first crest lies at p = 0.25 / waves, where the damping factor is 1 - 0.25 / waves;
    // dividing by that makes the crest exactly 1. With a vibrato of 10 it comes at p = 0.025, as
    // 0.975 / 0.975. StartPunch keeps vibrato at 1 or more, so the divisor is at least 0.75.
    return wave * (1.0f - p) / (1.0f - 0.25f / waves);
}

// Stops exceptions here so that a throwing on-complete cannot break off the loop that ended its
// tween and leave the remaining tweens unhandled.
void RunCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween on-complete failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween on-complete failed with an unknown error");
    }
}

}  // namespace

TweenManager::~TweenManager() {
    // Null unless the manager was installed through Of; one built directly was never added as a
    // system here.
    if (_engine != nullptr) {
        _engine->RemoveSystem(this);
    }
}

TweenManager& TweenManager::Of(Engine& engine) {
    if (TweenManager* existing = engine.GetService<TweenManager>()) {
        return *existing;
    }
    TweenManager& manager = engine.AddService(std::make_unique<TweenManager>());
    // The engine gets ownership through the service and a plain pointer through AddSystem. Keeping
    // _engine lets the destructor take that pointer back out.
    manager._engine = &engine;
    engine.AddSystem(FramePhase::Tweens, &manager);
    return manager;
}

// Prepares the part common to all kinds; the caller fills in end value and duration afterwards.
// The other fields already hold their defaults, because a slot is either newly built or was reset
// by Retire. No start value is read yet: that waits for the first run after the delay.
TweenHandle TweenManager::Start(Kind kind, Object& target, Transform* transform) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_tweens.size());
        _tweens.emplace_back();
        // Every slot comes back to the free list once its tween is done, and may run or start at
        // once: room for all of them now, so a tween that ends later (in a battle) takes none.
        _free.reserve(_tweens.size());
        _running.reserve(_tweens.size());
        _starting.reserve(_tweens.size());
    }
    Tween& tween = _tweens[index];
    tween.state = State::Waiting;
    tween.kind = kind;
    tween.target = Ref<Object>(&target);
    tween.transform = transform;
    // Decided once, at the start, so switching reduced motion later leaves this tween alone. Float
    // passes a null transform and is therefore never calm.
    tween.calm = _reducedMotion && transform != nullptr;
    _starting.push_back(index);
    return TweenHandle(this, index, tween.generation);
}

TweenHandle TweenManager::Move(Transform& target, glm::vec3 to, float duration) {
    TweenHandle handle = Start(Kind::Position, target, &target);
    Tween& tween = _tweens[handle._index];
    tween.toVector = to;
    // A negative duration counts as 0, which makes Update finish the tween on its first run after
    // the delay.
    tween.duration = std::max(0.0f, duration);
    return handle;
}

TweenHandle TweenManager::LocalMove(Transform& target, glm::vec3 to, float duration) {
    TweenHandle handle = Start(Kind::LocalPosition, target, &target);
    Tween& tween = _tweens[handle._index];
    tween.toVector = to;
    tween.duration = std::max(0.0f, duration);
    return handle;
}

TweenHandle TweenManager::Scale(Transform& target, glm::vec3 to, float duration) {
    TweenHandle handle = Start(Kind::LocalScale, target, &target);
    Tween& tween = _tweens[handle._index];
    tween.toVector = to;
    tween.duration = std::max(0.0f, duration);
    return handle;
}

TweenHandle TweenManager::Rotate(Transform& target, glm::quat to, float duration) {
    TweenHandle handle = Start(Kind::Rotation, target, &target);
    Tween& tween = _tweens[handle._index];
    // Made unit length up front, since this very quaternion is written to the transform when the
    // tween ends.
    tween.toRotation = Normalize(to);
    tween.duration = std::max(0.0f, duration);
    return handle;
}

TweenHandle TweenManager::LocalRotate(Transform& target, glm::quat to, float duration) {
    TweenHandle handle = Start(Kind::LocalRotation, target, &target);
    Tween& tween = _tweens[handle._index];
    tween.toRotation = Normalize(to);
    tween.duration = std::max(0.0f, duration);
    return handle;
}

TweenHandle TweenManager::StartPunch(Kind kind, Transform& target, glm::vec3 punch, float duration,
                                     int vibrato, float elasticity) {
    TweenHandle handle = Start(kind, target, &target);
    Tween& tween = _tweens[handle._index];
    tween.toVector = punch;
    // With a duration of 0 the first run after the delay goes straight to Finish, which writes the
    // captured value and still runs the on-complete.
    tween.duration = _reducedMotion ? 0.0f : std::max(0.0f, duration);
    // At least one wave, because PunchWave divides by this number.
    tween.vibrato = std::max(1, vibrato);
    tween.elasticity = Clamp01(elasticity);
    // Replaces the OutQuad default so that the waves are evenly spaced in time; a SetEase on the
    // returned handle still overrides it.
    tween.ease = Ease::Linear;
    return handle;
}

TweenHandle TweenManager::PunchPosition(Transform& target, glm::vec3 punch, float duration, int vibrato,
                                        float elasticity) {
    return StartPunch(Kind::PunchPosition, target, punch, duration, vibrato, elasticity);
}

TweenHandle TweenManager::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato,
                                     float elasticity) {
    return StartPunch(Kind::PunchScale, target, punch, duration, vibrato, elasticity);
}

TweenHandle TweenManager::PunchRotation(Transform& target, glm::vec3 punchEulerDegrees, float duration,
                                        int vibrato, float elasticity) {
    return StartPunch(Kind::PunchRotation, target, punchEulerDegrees, duration, vibrato, elasticity);
}

TweenHandle TweenManager::Float(Object& target, std::function<float()> getter,
                                std::function<void(float)> setter, float to, float duration) {
    TweenHandle handle = Start(Kind::Float, target, nullptr);
    Tween& tween = _tweens[handle._index];
    tween.getter = std::move(getter);
    tween.setter = std::move(setter);
    tween.toValue = to;
    tween.duration = std::max(0.0f, duration);
    return handle;
}

TweenManager::Tween* TweenManager::Find(const TweenHandle& handle) {
    if (handle._manager.Get() != this || handle._index >= _tweens.size()) {
        return nullptr;
    }
    Tween& tween = _tweens[handle._index];
    // The generation tells a reused slot from the tween the handle was made for: a handle to slot
    // 3 at generation 1 stops matching once Retire raises the slot to 2. A Dead slot that is not
    // yet retired is still found, so callers have to check the state.
    if (tween.generation != handle._generation || tween.state == State::Free) {
        return nullptr;
    }
    return &tween;
}

const TweenManager::Tween* TweenManager::Find(const TweenHandle& handle) const {
    return const_cast<TweenManager*>(this)->Find(handle);
}

bool TweenManager::IsActive(const TweenHandle& handle) const {
    const Tween* tween = Find(handle);
    return tween != nullptr && (tween->state == State::Waiting || tween->state == State::Running);
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&_running, &_starting}) {
        for (std::uint32_t index : *list) {
            // Tweens killed since the last Update are still in the lists as Dead, so the list
            // sizes alone would count too many.
            State state = _tweens[index].state;
            count += (state == State::Waiting || state == State::Running) ? 1 : 0;
        }
    }
    return count;
}

void TweenManager::Reserve(int tweens) {
    // Clamped before the cast, as a negative number would turn into a huge unsigned size.
    std::size_t wanted = static_cast<std::size_t>(std::max(0, tweens));
    _running.reserve(wanted);
    _starting.reserve(wanted);
    _free.reserve(wanted);
    // Only adds what is lacking: with 20 slots present, asking for 32 adds 12, and asking for 8
    // adds none.
    while (_tweens.size() < wanted) {
        _free.push_back(static_cast<std::uint32_t>(_tweens.size()));
        _tweens.emplace_back();
    }
    // Hand out the lowest slots first.
    std::sort(_free.begin(), _free.end(), std::greater<>());
}

// Reads the value the target has now, so a delayed tween sets out from wherever the target is when
// the delay ends. It happens once per tween, which gives all its loops the same start.
void TweenManager::Capture(Tween& tween) {
    Transform* t = tween.transform;
    switch (tween.kind) {
        case Kind::Position:
            tween.fromVector = t->Position();
            break;
        case Kind::LocalPosition:
        case Kind::PunchPosition:
            tween.fromVector = t->LocalPosition();
            break;
        case Kind::LocalScale:
        case Kind::PunchScale:
            tween.fromVector = t->LocalScale();
            break;
        case Kind::Rotation:
            tween.fromRotation = t->Rotation();
            break;
        case Kind::LocalRotation:
        case Kind::PunchRotation:
            tween.fromRotation = t->LocalRotation();
            break;
        case Kind::Float:
            tween.fromValue = tween.getter ? tween.getter() : 0.0f;
            break;
    }
    tween.captured = true;
}

// Computes from the captured start and never from the target's current value, so rounding does not
// build up from frame to frame and outside changes to the same property are overwritten.
void TweenManager::Apply(Tween& tween, float t) {
    Transform* transform = tween.transform;
    switch (tween.kind) {
        case Kind::Position:
            transform->SetPosition(Blend(tween.fromVector, tween.toVector, t));
            break;
        case Kind::LocalPosition:
            transform->SetLocalPosition(Blend(tween.fromVector, tween.toVector, t));
            break;
        case Kind::LocalScale:
            transform->SetLocalScale(Blend(tween.fromVector, tween.toVector, t));
            break;
        case Kind::Rotation:
        case Kind::LocalRotation: {
            glm::quat value = t == 0.0f   ? tween.fromRotation
                              : t == 1.0f ? tween.toRotation
                                          : SlerpUnclamped(tween.fromRotation, tween.toRotation, t);
            if (tween.kind == Kind::Rotation) {
                transform->SetRotation(value);
            } else {
                transform->SetLocalRotation(value);
            }
            break;
        }
        case Kind::PunchPosition:
        case Kind::PunchScale:
        case Kind::PunchRotation: {
            float wave = PunchWave(t, tween.vibrato, tween.elasticity);
            if (tween.kind == Kind::PunchRotation) {
                // Multiplying on the right turns the punch about the axes of the starting
                // rotation, not those of the parent.
                transform->SetLocalRotation(wave == 0.0f ? tween.fromRotation
                                                         : tween.fromRotation * Euler(tween.toVector * wave));
            } else {
                glm::vec3 value = wave == 0.0f ? tween.fromVector : tween.fromVector + tween.toVector * wave;
                if (tween.kind == Kind::PunchScale) {
                    transform->SetLocalScale(value);
                } else {
                    transform->SetLocalPosition(value);
                }
            }
            break;
        }
        case Kind::Float:
            if (tween.setter) {
                // Writes toValue itself at the end, as the sum could miss it by a rounding error.
                tween.setter(t == 1.0f ? tween.toValue
                                       : tween.fromValue + (tween.toValue - tween.fromValue) * t);
            }
            break;
    }
}

void TweenManager::Finish(std::uint32_t index, bool complete) {
    Tween& tween = _tweens[index];
    // Makes ending a tween twice harmless: a slot already Dead writes nothing and runs no callback
    // again.
    if (tween.state != State::Waiting && tween.state != State::Running) {
        return;
    }
    // Once the target is destroyed, the transform pointer and the accessors must not be used, so
    // completing then only marks the slot Dead.
    bool alive = static_cast<bool>(tween.target);
    std::function<void()> onComplete;
    if (complete && alive) {
        // A tween completed before its first run or during its delay has no start value yet, and
        // punches and even yoyos need one to return to.
        if (!tween.captured) {
            Capture(tween);
        }
        // A finite yoyo with an even number of loops ends where it started; an endless one stops at
        // the end of a back-and-forth cycle; punches always come home (their wave is 0 at 1).
        bool endsAtStart = tween.loopType == LoopType::Yoyo && (tween.loops < 0 || tween.loops % 2 == 0);
        // A Yoyo of 2 loops passes 0 and lands on its start; one of 3 loops passes 1 and lands on
        // its end value.
        Apply(tween, endsAtStart ? 0.0f : 1.0f);
        onComplete = std::move(tween.onComplete);
    }
    // Apply may have run user code; the slot stays where it is (deque), so `tween` is still valid.
    tween.state = State::Dead;
    // Drops the callback of a tween killed without completing, and empties a moved-from one. The
    // slot is already Dead when the callback runs, so there the tween reads as inactive and
    // killing it does nothing.
    tween.onComplete = nullptr;
    if (onComplete) {
        RunCallback(onComplete);
    }
}

void TweenManager::Retire(std::uint32_t index) {
    Tween& tween = _tweens[index];
    // The generation has to outlive the reset and move on, or old handles would match the slot's
    // next tween. The reset itself also releases whatever the accessors had captured.
    std::uint32_t generation = tween.generation + 1;
    tween = Tween{};
    tween.generation = generation;
    _free.push_back(index);
}

void TweenManager::Kill(TweenHandle handle, bool complete) {
    if (Find(handle) != nullptr) {
        Finish(handle._index, complete);
    }
}

int TweenManager::Kill(const Object& target, bool complete) {
    const GameObject* gameObject = dynamic_cast<const GameObject*>(&target);
    int killed = 0;
    // Tweens that on-complete callbacks start while this runs are new and stay.
    for (auto* list : {&_running, &_starting}) {
        std::size_t count = list->size();
        // Walks by index because a callback that starts a tween can make _starting reallocate,
        // which would invalidate iterators.
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t index = (*list)[i];
            Tween& tween = _tweens[index];
            if (tween.state != State::Waiting && tween.state != State::Running) {
                continue;
            }
            Object* own = tween.target.Get();
            bool matches = own == &target;
            // A tween on a component, such as a Transform, belongs to the GameObject that holds
            // it. A destroyed target reads as null and matches nothing.
            if (!matches && gameObject != nullptr && own != nullptr) {
                auto* component = dynamic_cast<Component*>(own);
                matches = component != nullptr && &component->GetGameObject() == gameObject;
            }
            if (matches) {
                Finish(index, complete);
                ++killed;
            }
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (auto* list : {&_running, &_starting}) {
        std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            // Dead entries need no check here, since Finish ignores them.
            Finish((*list)[i], complete);
        }
    }
}

void TweenManager::Update(float gameDelta, float realDelta) {
    // A stall does not make real-time tweens jump either.
    realDelta = std::min(std::max(0.0f, realDelta), Time::MaxFrameTime);
    gameDelta = std::max(0.0f, gameDelta);

    // Appending keeps _running in start order, so of two tweens on the same property the later one
    // writes last and wins.
    _running.insert(_running.end(), _starting.begin(), _starting.end());
    _starting.clear();

    // Tweens started by callbacks below go to _starting and first run in the next tweens phase.
    std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = _running[i];
        // This reference survives callbacks that start tweens, since adding at the end of a deque
        // leaves its elements in place.
        Tween& tween = _tweens[index];
        if (tween.state != State::Waiting && tween.state != State::Running) {
            continue;
        }
        if (!tween.target) {
            tween.state = State::Dead;  // its object was destroyed: stop without a word
            continue;
        }
        tween.elapsed += tween.realTime ? realDelta : gameDelta;
        // Time beyond the delay counts towards the tween: with a delay of 0.5 and 0.6 elapsed, it
        // is already 0.1 seconds in. A negative result means it is still waiting.
        double run = tween.elapsed - tween.delay;
        if (run + kEndTolerance < 0.0) {
            continue;
        }
        if (!tween.captured) {
            Capture(tween);
            if (tween.state != State::Waiting) {
                continue;  // the getter killed it
            }
        }
        tween.state = State::Running;
        double duration = tween.duration;
        // Three loops of 2 seconds end at 6. A duration of 0 ends even an endless tween, which
        // also keeps the divisions below from dividing by zero.
        if (duration <= 0.0 || (tween.loops > 0 && run + kEndTolerance >= duration * tween.loops)) {
            Finish(index, true);
            continue;
        }
        // Splits the time into whole loops and the share of the current one: with a duration of 2
        // and a run of 3.5, loop is 1 and progress 0.75.
        double loop = std::floor(run / duration);
        float progress = static_cast<float>((run - loop * duration) / duration);
        // Odd loops run backwards, turning that 0.75 into 0.25. Mirroring before the ease makes
        // the way back retrace the same curve in reverse.
        if (tween.loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1) {
            progress = 1.0f - progress;
        }
        // Skips the in-between values but not the clock: elapsed has already advanced, so a finite
        // tween still reaches Finish when it normally would. A finite move of 0.4 seconds is below
        // the limit and plays as usual.
        if (tween.calm && (tween.loops < 0 || duration >= LongTweenSeconds)) {
            // Where the tween rests: its end, or for an endless Yoyo the start it keeps coming back to.
            Apply(tween, tween.loops < 0 && tween.loopType == LoopType::Yoyo ? 0.0f : 1.0f);
            continue;
        }
        Apply(tween, ApplyEase(tween.ease, progress));
    }

    // Retire the tweens that ended, keeping the others in start order.
    std::erase_if(_running, [this](std::uint32_t index) {
        // Slots are freed only after the loop. Reused any earlier, a slot could be listed twice,
        // once for the ended tween and once for the new one.
        if (_tweens[index].state == State::Dead) {
            Retire(index);
            return true;
        }
        return false;
    });
}

void TweenManager::Tick(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Tweens) {
        return;
    }
    Time& time = engine.GetTime();
    Update(time.FrameTime(), time.UnscaledFrameTime());
    // A tween that ends is motion that starts or stops (a window opening, a unit's flight); an
    // endless loop is idle animation.
    for (const auto* list : {&_running, &_starting}) {
        for (std::uint32_t index : *list) {
            const Tween& tween = _tweens[index];
            // Finite tweens count during their delay too, and one is enough to hold the rate,
            // hence the early return.
            if ((tween.state == State::Waiting || tween.state == State::Running) && tween.loops >= 0) {
                DrawPacing::Of(engine).HoldFullRate();
                return;
            }
        }
    }
}

}  // namespace engine
