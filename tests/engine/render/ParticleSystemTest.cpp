/*
 * Takes ParticleSystem through whole runs on the engine's game time: the burst, steady emission,
 * ageing, fading and the stop at the end. Fixture tests step in tenths of a second, so durations
 * and lifetimes can be checked as counts of frames. The last test replays one eventful run on
 * fresh engines and compares the results exactly, to show that how often the particles are looked
 * at does not change how they move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ParticleSettings;
using engine::ParticleSystem;

class ParticleSystemTest : public test_support::EngineFixture {
protected:
    static constexpr float Frame = 0.1f;

    // The object is placed before the caller can play the system, so a burst starts at `at`. The
    // scene keeps the object, so the pointer is good only while that object exists.
    ParticleSystem* Make(const ParticleSettings& settings, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* object = GetScene().CreateGameObject("CoinSplash");
        object->GetTransform().SetPosition(at);
        auto* system = object->AddComponent<ParticleSystem>();
        system->SetSettings(settings);
        return system;
    }
    // Frames until the system stops playing; -1 when it still plays after `limit` frames.
    int FramesUntilStopped(ParticleSystem& system, int limit = 1000) {
        // Steps before it looks, so a system that has already stopped still gives 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Step(1, Frame);
            if (!system.IsPlaying()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(ParticleSystemTest, ANonLoopingRunEndsOnceDurationAndLifetimeHavePassed) {
    struct Case {
        const char* label;
        float duration;
        float lifetime;
        float rate;
        int burst;
        int expectedFrames;  // of 0.1 s
    };
    const Case cases[] = {
        // Emits until 2 s; the last particles, born just before, die 1 s later.
        {"rate", 2.0f, 1.0f, 10.0f, 0, 30},
        // A burst that dies before the duration: playing lasts the duration.
        {"short burst", 2.0f, 0.5f, 0.0f, 5, 20},
        // A burst that outlives the duration: it lasts the particles' lifetime.
        {"long burst", 0.5f, 1.5f, 0.0f, 5, 15},
        // Nothing emitted at all.
        {"empty", 1.0f, 1.0f, 0.0f, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSettings settings;
        settings.duration = c.duration;
        settings.startLifetime = c.lifetime;
        settings.rateOverTime = c.rate;
        settings.burstCount = c.burst;
        // Each case gets a new object; those of earlier cases stay in the scene, stopped and
        // empty.
        ParticleSystem* system = Make(settings);
        system->Play();
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_EQ(FramesUntilStopped(*system), c.expectedFrames);
        EXPECT_EQ(system->ParticleCount(), 0);
    }
}

TEST_F(ParticleSystemTest, TheBurstAppearsWherePlayedAndRateAddsUp) {
    ParticleSettings settings;
    settings.duration = 1.0f;
    settings.startLifetime = 5.0f;
    settings.rateOverTime = 20.0f;
    settings.burstCount = 7;
    ParticleSystem* system = Make(settings, {3.0f, 1.0f, -2.0f});
    system->Play();
    // No step has run yet, so the burst must be born inside Play() itself.
    ASSERT_EQ(system->ParticleCount(), 7);
    for (const engine::Particle& particle : system->Particles()) {
        EXPECT_EQ(particle.position, glm::vec3(3.0f, 1.0f, -2.0f));
        // Directions are scattered, so only the speed can be compared.
        EXPECT_NEAR(glm::length(particle.velocity), settings.startSpeed, 1e-4f);
    }
    // Eleven frames make 1.1 s, which is clearly past the one-second cycle even if ten float steps
    // of 0.1 add up to slightly less. With a lifetime of 5 s nothing has died, so the count is
    // everything ever emitted.
    Step(11, Frame);
    // The burst plus 20 per second over the one-second cycle.
    EXPECT_EQ(system->ParticleCount(), 7 + 20);
    EXPECT_FALSE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, ParticlesGrowAndFadeOverTheirLives) {
    ParticleSettings settings;
    // Emission is over after one frame, so the same three particles are followed for the whole
    // test.
    settings.duration = 0.1f;
    settings.startLifetime = 1.0f;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 3;
    settings.startSize = 2.0f;
    settings.endSizeFactor = 3.0f;
    settings.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    settings.endColor = {0.0f, 0.5f, 1.0f, 0.0f};
    ParticleSystem* system = Make(settings);
    system->Play();
    struct Case {
        int frames;  // of 0.1 s since the last case
        float size;
        glm::vec4 color;
    };
    // The frames add up, so the cases lie at 0, 0.3 and 0.9 of a one-second life. At 0.3 the size
    // is 2 * (1 + (3 - 1) * 0.3) = 3.2 and red has gone from 1 to 0.7; at 0.9 the size is 2 * (1 +
    // 2 * 0.9) = 5.6.
    const Case cases[] = {
        {0, 2.0f, {1.0f, 0.5f, 0.0f, 1.0f}},
        {3, 3.2f, {0.7f, 0.5f, 0.3f, 0.7f}},
        {6, 5.6f, {0.1f, 0.5f, 0.9f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Step(c.frames, Frame);
        ASSERT_EQ(system->ParticleCount(), 3);
        for (const engine::Particle& particle : system->Particles()) {
            EXPECT_NEAR(particle.size, c.size, 1e-4f);
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(particle.color[i], c.color[i], 1e-4f);
            }
        }
    }
    // The tenth frame in all, after 0 + 3 + 6.
    Step(1, Frame);  // their second is over
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesMoveOnGameTime) {
    ParticleSettings settings;
    settings.startLifetime = 2.0f;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 1;
    // Without a starting speed the fall comes from gravity alone.
    settings.startSpeed = 0.0f;
    settings.gravityModifier = 1.0f;
    ParticleSystem* system = Make(settings);
    system->Play();
    Step(1, Frame);
    Step(5, Frame);
    ASSERT_EQ(system->ParticleCount(), 1);
    const float fallen = system->Particles().front().position.y;
    EXPECT_LT(fallen, -0.5f);  // about g t^2 / 2 after half a second

    // Fifty frames would be 5 s, far beyond the 2 s lifetime, so a living particle shows that
    // ageing stops along with movement. The height is compared exactly because a zero step must
    // not move it at all.
    engine.GetTime().SetTimeScale(0.0f);
    Step(50, Frame);
    ASSERT_EQ(system->ParticleCount(), 1);
    EXPECT_EQ(system->Particles().front().position.y, fallen);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, ASlowedTimeScaleLengthensTheRun) {
    ParticleSettings settings;
    settings.duration = 2.0f;
    settings.startLifetime = 0.5f;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 3;
    ParticleSystem* system = Make(settings);
    engine.GetTime().SetTimeScale(0.5f);
    system->Play();
    // At half speed a frame of 0.1 s advances the system by 0.05 s, so the duration of 2 s takes
    // 40 frames. The particles die after 0.5 s and do not prolong it.
    EXPECT_EQ(FramesUntilStopped(*system), 40);
}

TEST_F(ParticleSystemTest, LoopingKeepsPlayingUntilStopped) {
    ParticleSettings settings;
    settings.duration = 0.5f;
    settings.looping = true;
    settings.startLifetime = 0.3f;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 2;
    ParticleSystem* system = Make(settings);
    system->Play();
    // Runs 100 frames, or 10 s, which is twenty cycles of 0.5 s; -1 says it was still playing.
    EXPECT_EQ(FramesUntilStopped(*system, 100), -1);
    EXPECT_GT(system->ParticleCount(), 0);  // each cycle bursts again

    system->Stop();
    EXPECT_TRUE(system->IsPlaying());  // its particles live out their lives
    // Frame 100 falls on the start of a cycle, so the newest burst still has its full 0.3 s, three
    // frames, when Stop() ends the emission.
    EXPECT_EQ(FramesUntilStopped(*system), 3);
}

TEST_F(ParticleSystemTest, PlayingNeedsAnActiveEffect) {
    ParticleSettings settings;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 4;
    ParticleSystem* system = Make(settings);
    system->GetGameObject().SetActive(false);
    system->Play();
    EXPECT_FALSE(system->IsPlaying());

    system->GetGameObject().SetActive(true);
    system->Play();
    // Relies on the default lifetime being longer than this one frame.
    Step(1, Frame);
    EXPECT_EQ(system->ParticleCount(), 4);
    // Hiding the object ends the run at once: playing state and particles are both gone without a
    // step.
    system->GetGameObject().SetActive(false);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenShown) {
    ParticleSettings settings;
    settings.playOnAwake = true;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 2;
    // The settings are copied into the function, so the prefab does not depend on the local
    // variable. They have to be set in here because the system is already playing when Instantiate
    // returns.
    engine::Prefab prefab("_TankDeath", [settings](engine::GameObject& root) {
        root.AddComponent<ParticleSystem>()->SetSettings(settings);
    });
    engine::GameObject* copy = GetScene().Instantiate(prefab, {1.0f, 0.0f, 0.0f});
    auto* system = copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsPlaying());
    system->Play();  // already running: no second burst
    Step(1, Frame);
    // A second burst would make it four.
    EXPECT_EQ(system->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, CopiesOfOneEffectScatterDifferently) {
    ParticleSettings settings;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 1;
    settings.spreadAngle = 180.0f;
    ParticleSystem* a = Make(settings);
    ParticleSystem* b = Make(settings);
    a->Play();
    b->Play();
    Step(1, Frame);
    ASSERT_EQ(a->ParticleCount(), 1);
    ASSERT_EQ(b->ParticleCount(), 1);
    // Place, settings and age are the same for both, so only the random numbers can tell the
    // velocities apart.
    EXPECT_NE(a->Particles().front().velocity, b->Particles().front().velocity);
}

// Once the lifetime changes during a run, particles no longer die in the order they were born, so
// removal may not assume that the oldest goes first.
TEST_F(ParticleSystemTest, ShorterLivesSetMidRunDieBeforeTheirElders) {
    ParticleSettings settings;
    settings.duration = 5.0f;
    settings.startLifetime = 1.0f;
    settings.rateOverTime = 10.0f;
    settings.burstCount = 2;
    ParticleSystem* system = Make(settings);
    system->Play();
    Step(5, Frame);  // the burst and one a frame, all for a second
    const int elders = system->ParticleCount();
    EXPECT_EQ(elders, 2 + 5);
    // Changes the system's own settings while it plays. Only later births get the new lifetime;
    // living particles keep theirs.
    system->Settings().startLifetime = 0.15f;
    // The births fall in frames 6, 7 and 8. By frame 8 the first is 0.2 s old and past its 0.15 s,
    // while the others are 0.1 s and 0 s old.
    Step(3, Frame);
    // The elders still live; of the three born since, the first has already died.
    EXPECT_EQ(system->ParticleCount(), elders + 2);
    for (const engine::Particle& particle : system->Particles()) {
        EXPECT_LT(particle.age, particle.lifetime);
    }
    // Now at 1.8 s. The last elder, born at 0.5 s, died at 1.5 s, and only the births of the last
    // two frames are younger than 0.15 s.
    Step(10, Frame);
    // The elders are gone and only the short-lived are born, each living two frames.
    EXPECT_EQ(system->ParticleCount(), 2);
    for (const engine::Particle& particle : system->Particles()) {
        EXPECT_EQ(particle.lifetime, 0.15f);
    }
}

// What a run leaves, field by field, for bit-for-bit comparison.
struct RunEnd {
    std::vector<float> fields;
    // Compares the floats exactly, with no tolerance, so a difference in the last bit already
    // fails. Lists of different length are unequal too.
    bool operator==(const RunEnd&) const = default;
};

// The same run on a fresh engine (so the same seeds), its particles looked at every `watchEvery`
// frames (0: only at the end). Rate and burst, gravity and a pause, settings changed mid-run and more
// frames than an effect's notes hold.
RunEnd PlayWatched(int watchEvery) {
    engine::Engine engine;
    engine::GameObject* object = engine.GetScene().CreateGameObject("RocketExplosion");
    auto* system = object->AddComponent<ParticleSystem>();
    ParticleSettings settings;
    settings.duration = 4.0f;
    settings.startLifetime = 3.0f;
    settings.rateOverTime = 15.0f;
    settings.burstCount = 9;
    settings.gravityModifier = 0.4f;
    settings.spreadAngle = 60.0f;
    system->SetSettings(settings);
    system->Play();
    RunEnd end;
    for (int frame = 1; frame <= 300; ++frame) {
        // Frames 40 to 49 pass with the clock stopped, so the 300 frames hold 290 that move, or
        // about 4.83 s.
        engine.GetTime().SetTimeScale(frame >= 40 && frame < 50 ? 0.0f : 1.0f);
        if (frame == 90) {
            // Earlier frames must still count with gravity 0.4, even when the particles are first
            // looked at after this change.
            system->Settings().gravityModifier = -0.2f;
        }
        if (frame == 200) {
            system->Settings().startLifetime = 0.5f;  // now some die before their elders
        }
        engine.Step(1.0f / 60.0f);
        // Checking for 0 first also avoids a division by zero. An interval of 7 looks 42 times,
        // 150 looks at frames 150 and 300, and 0 leaves only the look after the loop.
        if (watchEvery > 0 && frame % watchEvery == 0) {
            // Only the looking matters here, so the result is dropped.
            system->Particles();
        }
    }
    // Emission ended at 4 s, but particles born between about 1.8 s and the lifetime change at
    // about 3.2 s still live, so there is something to compare.
    for (const engine::Particle& particle : system->Particles()) {
        end.fields.insert(end.fields.end(), {particle.position.x, particle.position.y, particle.position.z,
                                             particle.velocity.x, particle.velocity.y, particle.velocity.z,
                                             particle.age, particle.size, particle.color.a});
    }
    // Takes the objects down while the engine is still there; the result holds copied numbers and
    // does not need them.
    engine.GetScene().DestroyAll();
    return end;
}

TEST(ParticleSystemWatchTest, ParticlesLookedAtLateMoveExactlyAsThoseLookedAtEveryFrame) {
    const RunEnd everyFrame = PlayWatched(1);
    // Two runs without any particles would also compare equal, so an empty reference must not
    // pass.
    ASSERT_FALSE(everyFrame.fields.empty());
    for (int watchEvery : {7, 150, 0}) {
        SCOPED_TRACE(watchEvery);
        EXPECT_TRUE(PlayWatched(watchEvery) == everyFrame);
    }
}

}  // namespace
