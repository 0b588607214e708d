#pragma once
// A particle effect: emits particles from its object and moves them on game time, headless, so the
// renderer only has to draw them as camera-facing squares. Particles live in world space: moving the
// emitter does not drag the ones already out.
//
// Playing lasts from Play until the run is over: for a non-looping system, once its duration has
// passed and the last particle has died (at most duration + start lifetime after Play).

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
    void Clear() {
        _particles.clear();
        _first = 0;
        _mixedLifetimes = false;
        _lookStale = false;
    }

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Game seconds since Play.
    float Time() const { return static_cast<float>(_lastTime - _playTime); }
    // Oldest first. Sizes and colours follow the ages; they are worked out here, for what is drawn or
    // looked at, and not on every frame of a run that nobody watches.
    const std::vector<Particle>& Particles() const;
    int ParticleCount() const { return static_cast<int>(_particles.size() - _first); }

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
    void Emit(int count, double now);
    // Drops the dead that wait at the front.
    void DropDead() const;

    ParticleSettings _settings;
    // The living are those from `_first` on: the ones before it died and are dropped in one go
    // when the room or the look is needed, instead of every survivor moving up on every frame.
    mutable std::vector<Particle> _particles;
    mutable std::size_t _first = 0;
    // Particles of one lifetime die oldest first; a change of settings mid-run can break that.
    bool _mixedLifetimes = false;
    mutable bool _lookStale = false;  // ages moved on since sizes and colours were last worked out
    ParticleRandom _random;
    double _playTime = 0.0;
    double _lastTime = 0.0;
    double _emitDebt = 0.0;
    long long _cycle = 0;
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace engine
