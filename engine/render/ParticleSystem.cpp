#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (_settings.playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop();
    Clear();
    _playing = false;
}

void ParticleSystem::OnLateUpdate() {
    Advance(GetEngine().GetTime().PreciseGameTime());
    if (_playing && !_settings.looping) {
        DrawPacing::Of(GetEngine()).HoldFullRate();  // a burst is drawn as it flies
    }
}

void ParticleSystem::Play() {
    // An inactive effect has no clock to run on; it plays when shown if it plays on awake.
    if (_emitting || !IsActiveAndEnabled()) {
        return;
    }
    const double now = GetEngine().GetTime().PreciseGameTime();
    _random.SetSeed(RenderWorld::Of(GetEngine()).NextParticleSeed());
    _playTime = now;
    _lastTime = now;
    _emitDebt = 0.0;
    _cycle = 0;
    _playing = true;
    _emitting = true;
    Emit(_settings.burstCount, now);
}

void ParticleSystem::Stop() {
    _emitting = false;
    if (ParticleCount() == 0) {
        _playing = false;
    }
}

void ParticleSystem::Clear() {
    _store.ForEachColumn([](auto& column) { column.clear(); });
    _pendingCount = 0;
    _first = 0;
    _mixedLifetimes = false;
    _viewStale = true;
}

void ParticleSystem::DropDead() {
    if (_first > 0) {
        // The noted steps count the particles from the front, dead ones included.
        CatchUp();
        const auto dead = static_cast<std::ptrdiff_t>(_first);
        _store.ForEachColumn([dead](auto& column) { column.erase(column.begin(), column.begin() + dead); });
        _first = 0;
    }
}

const std::vector<Particle>& ParticleSystem::Particles() const {
    CatchUp();
    if (_viewStale) {
        _viewStale = false;
        const std::size_t count = _store.births.size() - _first;
        _view.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t from = _first + i;
            Particle& particle = _view[i];
            particle.position = {_store.positionX[from], _store.positionY[from], _store.positionZ[from]};
            particle.velocity = {_store.velocityX[from], _store.velocityY[from], _store.velocityZ[from]};
            particle.age = _store.ages[from];
            particle.birthTime = _store.births[from];
            particle.lifetime = _store.lifetimes[from];
            const float t = particle.NormalizedAge();
            particle.size = _settings.startSize * LerpUnclamped(1.0f, _settings.endSizeFactor, Clamp01(t));
            particle.color = Lerp(_settings.startColor, _settings.endColor, t);
        }
    }
    return _view;
}

namespace {

// A frame's step: each particle reaches its age at `now`, gravity goes into its velocity and then the
// velocity into its position. `Checked` leaves a particle whose step is zero or back where it is (a
// paused clock, a tiny step); without it every particle moves. The columns never overlap; saying so
// lets the compiler take several particles at once without checking.
template <bool Falls, bool Checked>
void MoveParticles(const double* __restrict births, float* __restrict ages, float* __restrict px,
                   float* __restrict py, float* __restrict pz, float* __restrict vx, float* __restrict vy,
                   float* __restrict vz, std::size_t first, std::size_t count, double now,
                   glm::vec3 gravity) {
    for (std::size_t i = first; i < count; ++i) {
        const auto age = static_cast<float>(now - births[i]);
        const float step = age - ages[i];
        ages[i] = age;
        if constexpr (Checked) {
            if (!(step > 0.0f)) {
                continue;
            }
        }
        if constexpr (Falls) {
            vx[i] += gravity.x * step;
            vy[i] += gravity.y * step;
            vz[i] += gravity.z * step;
        }
        px[i] += vx[i] * step;
        py[i] += vy[i] * step;
        pz[i] += vz[i] * step;
    }
}

}  // namespace

void ParticleSystem::Move(std::size_t first, std::size_t count, double now, bool eachStepPositive,
                          float gravityModifier) const {
    // The same sums per particle as one at a time: gravity (none across) goes into the velocity,
    // then the velocity into the position.
    const bool falls = gravityModifier != 0.0f;
    const glm::vec3 gravity(0.0f, -Gravity * gravityModifier, 0.0f);
    const double* const births = _store.births.data();
    float* const ages = _store.ages.data();
    float* const px = _store.positionX.data();
    float* const py = _store.positionY.data();
    float* const pz = _store.positionZ.data();
    float* const vx = _store.velocityX.data();
    float* const vy = _store.velocityY.data();
    float* const vz = _store.velocityZ.data();
    // No step can be zero or back when every one is known positive, so no particle needs a test.
    if (eachStepPositive && falls) {
        MoveParticles<true, false>(births, ages, px, py, pz, vx, vy, vz, first, count, now, gravity);
    } else if (eachStepPositive) {
        MoveParticles<false, false>(births, ages, px, py, pz, vx, vy, vz, first, count, now, gravity);
    } else if (falls) {
        MoveParticles<true, true>(births, ages, px, py, pz, vx, vy, vz, first, count, now, gravity);
    } else {
        MoveParticles<false, true>(births, ages, px, py, pz, vx, vy, vz, first, count, now, gravity);
    }
}

void ParticleSystem::DeferMove(double now, bool eachStepPositive) {
    if (_pendingCount == MaxPendingSteps) {
        CatchUp();
    }
    PendingStep& step = _pending[_pendingCount++];
    step.now = now;
    step.gravityModifier = _settings.gravityModifier;
    step.count = static_cast<std::uint32_t>(_store.births.size());
    step.eachStepPositive = eachStepPositive ? 1u : 0u;
}

void ParticleSystem::CatchUp() const {
    if (_pendingCount == 0) {
        return;
    }
    // Those that died since need no more steps: nothing reads them again.
    for (std::size_t i = 0; i < _pendingCount; ++i) {
        const PendingStep& step = _pending[i];
        if (_first < step.count) {
            Move(_first, step.count, step.now, step.eachStepPositive != 0u, step.gravityModifier);
        }
    }
    _pendingCount = 0;
    _viewStale = true;
}

void ParticleSystem::Advance(double now) {
    if (!_playing) {
        // Nothing out and nothing to emit.
        _lastTime = now;
        return;
    }
    const double previous = _lastTime;
    const double last = std::max(_lastTime, _playTime);
    _lastTime = now;
    if (_mixedLifetimes) {
        AdvanceMixed(now);
    } else {
        // One lifetime for all and births in order: the dead are the oldest, at the front.
        const auto tolerance = static_cast<float>(engine::Time::DeadlineTolerance);
        const std::size_t count = _store.births.size();
        std::size_t first = _first;
        while (first < count &&
               static_cast<float>(now - _store.births[first]) >= _store.lifetimes[first] - tolerance) {
            ++first;
        }
        if (first == count) {
            if (count > 0) {  // an empty one waiting out its run has nothing to clear
                Clear();
            }
            first = 0;
        }
        _first = first;
        if (first < count) {
            // Every age, before and after, is below the lifetime: when the clock has moved on by
            // more than a few of the lifetime's float steps, every particle's age has grown.
            const double lifetime = _store.lifetimes[first];
            DeferMove(now, now - previous > lifetime * 0x1p-20);
        }
    }
    _viewStale = true;

    if (_emitting) {
        const double run = now - _playTime;
        // A burst-only effect owes nothing more: what is left of the debt never reaches a whole
        // particle.
        if (_settings.looping || _settings.rateOverTime != 0.0f) {
            EmitOverTime(now, last, run);
        }
        if (!_settings.looping &&
            run >= static_cast<double>(_settings.duration) - engine::Time::DeadlineTolerance) {
            _emitting = false;
        }
    }
    if (!_emitting && ParticleCount() == 0) {
        _playing = false;
    }
}

void ParticleSystem::AdvanceMixed(double now) {
    // One pass closes up over the dead, keeping the order, then the living move.
    const auto tolerance = static_cast<float>(engine::Time::DeadlineTolerance);
    CatchUp();
    DropDead();
    const std::size_t count = _store.births.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto age = static_cast<float>(now - _store.births[i]);
        if (age >= _store.lifetimes[i] - tolerance) {
            continue;  // its life is over
        }
        if (kept != i) {
            _store.ForEachColumn([kept, i](auto& column) { column[kept] = column[i]; });
        }
        ++kept;
    }
    _store.ForEachColumn([kept](auto& column) { column.resize(kept); });
    if (kept == 0) {
        _mixedLifetimes = false;
    }
    Move(0, kept, now, false, _settings.gravityModifier);
}

void ParticleSystem::EmitOverTime(double now, double last, double run) {
    const double duration = _settings.duration;
    if (_settings.looping && duration > 0.0) {
        // Each new cycle opens with its burst.
        const auto cycle = static_cast<long long>(std::floor(run / duration));
        if (cycle > _cycle) {
            _cycle = cycle;
            Emit(_settings.burstCount, now);
        }
    }
    if (_settings.rateOverTime != 0.0f) {
        double from = last - _playTime;
        double to = run;
        if (!_settings.looping) {
            from = std::min(from, duration);
            to = std::min(to, duration);
        }
        _emitDebt += static_cast<double>(_settings.rateOverTime) * std::max(0.0, to - from);
        // A hair of slack, so 20 a second over a second of float frames makes 20.
        const double count = std::floor(_emitDebt + 1e-4);
        _emitDebt -= count;
        if (count > 0.0) {
            Emit(static_cast<int>(count), now);
        }
    }
}

void ParticleSystem::Reserve() {
    Reserve(1);
}

void ParticleSystem::Reserve(int atLeast) {
    // As many as this system can have alive at once, in one block instead of a growth per doubling.
    const double alive = static_cast<double>(_settings.burstCount) +
                         std::ceil(static_cast<double>(std::max(0.0f, _settings.rateOverTime)) *
                                   static_cast<double>(_settings.startLifetime));
    const auto room = static_cast<size_t>(std::clamp(
        alive, static_cast<double>(atLeast), static_cast<double>(std::max(atLeast, _settings.maxParticles))));
    _store.ForEachColumn([room](auto& column) { column.reserve(room); });
    _view.reserve(room);
}

void ParticleSystem::Emit(int count, double now) {
    count = std::min(count, _settings.maxParticles - ParticleCount());
    if (count <= 0 || !(_settings.startLifetime > 0.0f)) {
        return;
    }
    const bool newLifetime = ParticleCount() > 0 && _store.lifetimes.back() != _settings.startLifetime;
    if (newLifetime || _store.births.size() + static_cast<std::size_t>(count) > _store.births.capacity()) {
        // Room from the dead before any growth; particles of another lifetime may outlive younger ones.
        DropDead();
    }
    _mixedLifetimes = _mixedLifetimes || newLifetime;
    if (_store.births.capacity() < static_cast<std::size_t>(count)) {
        Reserve(count);
    }
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    _viewStale = true;
    const glm::quat rotation = transform.Rotation();
    const float minCos = std::cos(Clamp(_settings.spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    // All are born at once, at the emitter, of one lifetime; only their directions differ.
    const auto born = static_cast<std::size_t>(count);
    _store.births.insert(_store.births.end(), born, now);
    _store.lifetimes.insert(_store.lifetimes.end(), born, _settings.startLifetime);
    _store.ages.insert(_store.ages.end(), born, 0.0f);
    _store.positionX.insert(_store.positionX.end(), born, origin.x);
    _store.positionY.insert(_store.positionY.end(), born, origin.y);
    _store.positionZ.insert(_store.positionZ.end(), born, origin.z);
    // Written through plain pointers, so the loop keeps the generator and the settings in registers.
    const std::size_t at = _store.velocityX.size();
    _store.velocityX.resize(at + born);
    _store.velocityY.resize(at + born);
    _store.velocityZ.resize(at + born);
    float* const vx = _store.velocityX.data() + at;
    float* const vy = _store.velocityY.data() + at;
    float* const vz = _store.velocityZ.data() + at;
    const float speed = _settings.startSpeed;
    _random.Prepare(2 * count);
    for (std::size_t i = 0; i < born; ++i) {
        // Uniform over the cap of the sphere around local +y.
        const float cosTheta = _random.Range(minCos, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = _random.Range(0.0f, 2.0f * kPi);
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        const glm::vec3 velocity = rotation * local * speed;
        vx[i] = velocity.x;
        vy[i] = velocity.y;
        vz[i] = velocity.z;
    }
}

}  // namespace engine
