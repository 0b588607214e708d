#pragma once
// A particle effect: emits particles from its object and moves them on game time, headless, so the
// renderer only has to draw them as camera-facing squares. Particles live in world space: moving the
// emitter does not drag the ones already out.
//
// Playing lasts from Play until the run is over: for a non-looping system, once its duration has
// passed and the last particle has died (at most duration + start lifetime after Play).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Particle.h"
#include "engine/render/ParticleRandom.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    static constexpr float Gravity = 9.81f;

    ParticleSystem() = default;

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(const ParticleSettings& settings) { _settings = settings; }
    float Duration() const { return _settings.duration; }

    // Starts a run from time 0, its burst first. Does nothing while a run is emitting, or while the
    // effect is inactive.
    void Play();
    // Stops emitting; the particles already out live their lives.
    void Stop();
    // Removes every particle at once.
    void Clear();

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Game seconds since Play.
    float Time() const { return static_cast<float>(_lastTime - _playTime); }
    // Oldest first. Positions catch up with the frames gone by, and sizes and colours follow the
    // ages; all are worked out here, for what is drawn or looked at, and not on every frame of a run
    // that nobody watches.
    // Room for as many particles as the settings can have alive at once, made now so the first
    // emission takes none (an effect's copy is made ready before it plays).
    void Reserve();
    const std::vector<Particle>& Particles() const;
    int ParticleCount() const { return static_cast<int>(_store.births.size() - _first); }

protected:
    void OnEnable() override;
    // A deactivated effect stops and clears: nothing lingers to pop up when it is shown again.
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    // Brings the effect to `now` on the game clock. Runs and particles are stamped with the game time
    // they started, so a Play during a frame counts from that frame and one between frames from the
    // last.
    void Advance(double now);
    // The rarer parts of a frame, kept out of the common one: dropping the dead when lifetimes are
    // mixed, and emitting over the run (a rate, or a loop's bursts).
    void AdvanceMixed(double now);
    void EmitOverTime(double now, double last, double run);
    void Emit(int count, double now);
    void Reserve(int atLeast);
    // Drops the dead that wait at the front.
    void DropDead();
    // Moves the living in [first, count) by the ages they reach at `now`.
    void Move(std::size_t first, std::size_t count, double now, bool eachStepPositive,
              float gravityModifier) const;
    // Notes a frame's step for the living born so far; it is taken when the particles are looked at
    // or when the notes are full.
    void DeferMove(double now, bool eachStepPositive);
    // Takes the noted steps, in order, for the particles still alive.
    void CatchUp() const;

    ParticleSettings _settings;
    // The particles one field to a column, so a frame's step runs down plain arrays. The living are
    // those from `_first` on: the ones before it died and are dropped in one go when room is
    // needed, instead of every survivor moving up on every frame.
    struct Store {
        std::vector<double> births;  // on the game clock
        std::vector<float> lifetimes;
        std::vector<float> ages;
        std::vector<float> positionX, positionY, positionZ;
        std::vector<float> velocityX, velocityY, velocityZ;

        template <typename F>
        void ForEachColumn(F&& f) {
            f(births);
            for (std::vector<float>* column : {&lifetimes, &ages, &positionX, &positionY, &positionZ,
                                               &velocityX, &velocityY, &velocityZ}) {
                f(*column);
            }
        }
    };
    // Mutable: the noted steps are taken when a const reader looks at the particles.
    mutable Store _store;
    std::size_t _first = 0;
    // A frame's step not taken yet: the particles then alive (those before `count`) move to their
    // ages at `now`, as Move would have moved them in that frame. Most effects die unwatched in a
    // headless run, so their particles never move at all; a watched one catches up before it is
    // drawn, with the very same sums in the same order.
    struct PendingStep {
        double now = 0.0;
        float gravityModifier = 0.0f;
        std::uint32_t count : 31 = 0;
        std::uint32_t eachStepPositive : 1 = 0;
    };
    // Room for the whole life of the longest-lived effect at 60 frames a second.
    static constexpr std::size_t MaxPendingSteps = 128;
    std::array<PendingStep, MaxPendingSteps> _pending;
    mutable std::size_t _pendingCount = 0;
    // Particles of one lifetime die oldest first; a change of settings mid-run can break that.
    bool _mixedLifetimes = false;
    // What Particles() hands out, made from the store when asked for after a change.
    mutable std::vector<Particle> _view;
    mutable bool _viewStale = false;
    ParticleRandom _random;
    double _playTime = 0.0;
    double _lastTime = 0.0;
    double _emitDebt = 0.0;
    long long _cycle = 0;
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace engine
