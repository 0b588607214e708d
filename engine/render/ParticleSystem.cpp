#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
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

void ParticleSystem::DropDead() const {
    if (_first > 0) {
        _particles.erase(_particles.begin(), _particles.begin() + static_cast<std::ptrdiff_t>(_first));
        _first = 0;
    }
}

const std::vector<Particle>& ParticleSystem::Particles() const {
    DropDead();
    if (_lookStale) {
        _lookStale = false;
        for (Particle& particle : _particles) {
            const float t = particle.NormalizedAge();
            particle.size = _settings.startSize * LerpUnclamped(1.0f, _settings.endSizeFactor, Clamp01(t));
            particle.color = Lerp(_settings.startColor, _settings.endColor, t);
        }
    }
    return _particles;
}

void ParticleSystem::Advance(double now) {
    if (!_playing) {
        // Nothing out and nothing to emit.
        _lastTime = now;
        _lookStale = false;
        return;
    }
    const double last = std::max(_lastTime, _playTime);
    _lastTime = now;
    // Without gravity the velocities stay as they are: adding nothing would change no bit of them.
    const bool falls = _settings.gravityModifier != 0.0f;
    const glm::vec3 gravity(0.0f, -Gravity * _settings.gravityModifier, 0.0f);
    const auto tolerance = static_cast<float>(engine::Time::DeadlineTolerance);
    if (_mixedLifetimes) {
        DropDead();
    }
    Particle* const particles = _particles.data();
    const std::size_t count = _particles.size();
    if (_mixedLifetimes) {
        // One pass moves the living and closes up over the dead, keeping the order.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Particle& particle = particles[i];
            const auto age = static_cast<float>(now - particle.birthTime);
            if (age >= particle.lifetime - tolerance) {
                continue;  // its life is over
            }
            const float step = age - particle.age;
            if (step > 0.0f) {
                if (falls) {
                    particle.velocity += gravity * step;
                }
                particle.position += particle.velocity * step;
            }
            particle.age = age;
            if (kept != i) {
                particles[kept] = particle;
            }
            ++kept;
        }
        _particles.resize(kept);
        if (kept == 0) {
            _mixedLifetimes = false;
        }
    } else {
        // One lifetime for all and births in order: the dead are the oldest, at the front.
        std::size_t first = _first;
        while (first < count && static_cast<float>(now - particles[first].birthTime) >=
                                    particles[first].lifetime - tolerance) {
            ++first;
        }
        if (first == count) {
            _particles.clear();
            first = 0;
        }
        _first = first;
        const std::size_t alive = _particles.size();
        if (falls) {
            for (std::size_t i = first; i < alive; ++i) {
                Particle& particle = particles[i];
                const auto age = static_cast<float>(now - particle.birthTime);
                const float step = age - particle.age;
                if (step > 0.0f) {
                    particle.velocity += gravity * step;
                    particle.position += particle.velocity * step;
                }
                particle.age = age;
            }
        } else {
            for (std::size_t i = first; i < alive; ++i) {
                Particle& particle = particles[i];
                const auto age = static_cast<float>(now - particle.birthTime);
                const float step = age - particle.age;
                if (step > 0.0f) {
                    particle.position += particle.velocity * step;
                }
                particle.age = age;
            }
        }
    }
    _lookStale = ParticleCount() > 0;

    if (_emitting) {
        const double duration = _settings.duration;
        const double run = now - _playTime;
        if (_settings.looping && duration > 0.0) {
            // Each new cycle opens with its burst.
            const auto cycle = static_cast<long long>(std::floor(run / duration));
            if (cycle > _cycle) {
                _cycle = cycle;
                Emit(_settings.burstCount, now);
            }
        }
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
        Emit(static_cast<int>(count), now);
        if (!_settings.looping && run >= duration - engine::Time::DeadlineTolerance) {
            _emitting = false;
        }
    }
    if (!_emitting && ParticleCount() == 0) {
        _playing = false;
    }
}

void ParticleSystem::Emit(int count, double now) {
    count = std::min(count, _settings.maxParticles - ParticleCount());
    if (count <= 0 || !(_settings.startLifetime > 0.0f)) {
        return;
    }
    const bool newLifetime = ParticleCount() > 0 && _particles.back().lifetime != _settings.startLifetime;
    if (newLifetime || _particles.size() + static_cast<std::size_t>(count) > _particles.capacity()) {
        // Room from the dead before any growth; particles of another lifetime may outlive younger ones.
        DropDead();
    }
    _mixedLifetimes = _mixedLifetimes || newLifetime;
    if (_particles.capacity() == 0) {
        // Room for as many as this system can have alive at once, in one block instead of a
        // growth per doubling: an effect's copy is made on every hit.
        const double alive = static_cast<double>(_settings.burstCount) +
                             std::ceil(static_cast<double>(std::max(0.0f, _settings.rateOverTime)) *
                                       static_cast<double>(_settings.startLifetime));
        _particles.reserve(static_cast<size_t>(
            std::clamp(alive, static_cast<double>(count), static_cast<double>(_settings.maxParticles))));
    }
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const float minCos = std::cos(Clamp(_settings.spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of the sphere around local +y.
        const float cosTheta = _random.Range(minCos, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = _random.Range(0.0f, 2.0f * kPi);
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle particle;
        particle.position = origin;
        particle.velocity = rotation * local * _settings.startSpeed;
        particle.lifetime = _settings.startLifetime;
        particle.size = _settings.startSize;
        particle.color = _settings.startColor;
        particle.birthTime = now;
        _particles.push_back(particle);
    }
}

}  // namespace engine
