/*
 * Runs the SDL mixer backend without a sound card and checks how voices start, overlap, stop and
 * end. Each fixture test gets its own backend and plays generated clips; Play returns the id by
 * which a voice is later asked about or stopped, and 0 means that no voice was started. The last
 * test needs no backend: it loads the rendered WAV clips and inspects their names and samples.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/platform/desktop/MixerAudioBackend.h"

namespace {

// The dummy driver mixes in real time without a sound card, so the mixer really runs in CI.
class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before Open, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason;
        backend = engine::MixerAudioBackend::Open(&reason);
        if (backend == nullptr) {
            GTEST_SKIP() << reason;
        }
    }
    void TearDown() override {
        backend.reset();
        unsetenv("SDL_AUDIODRIVER");
    }

    // A sine of 0.1 radians a sample, about 351 Hz at 22050 samples a second, with a peak of 0.5.
    static std::shared_ptr<const engine::AudioClip> Tone(float seconds) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 22050.0f));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
        }
        return std::make_shared<const engine::AudioClip>(
            engine::AudioClip::FromSamples("tone", samples, 22050));
    }

    std::unique_ptr<engine::MixerAudioBackend> backend;
};

TEST_F(MixerAudioTest, VoicesOverlapStopAndConvertEachClipOnce) {
    // Two seconds are meant to outlast the checks below, which count on these voices not ending by
    // themselves.
    const auto clip = Tone(2.0f);
    const engine::VoiceId first = backend->Play(clip, 0.5f, false);
    const engine::VoiceId second = backend->Play(clip, 1.0f, false);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    // Both voices play the same clip object, so one conversion serves them.
    EXPECT_EQ(backend->ConvertedClipCount(), 1);

    backend->Stop(first);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    // Ids are not reused: a stopped voice stays stopped even when its channel plays again.
    const engine::VoiceId third = backend->Play(clip, 1.0f, false);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(third));
}

TEST_F(MixerAudioTest, ShortClipFinishesOnItsOwn) {
    const engine::VoiceId voice = backend->Play(Tone(0.05f), 1.0f, false);
    ASSERT_NE(voice, 0u);
    // Polls for about 2 seconds at most (100 waits of 20 ms) and stops as soon as the 0.05 second
    // clip has ended.
    for (int wait = 0; wait < 100 && backend->IsPlaying(voice); ++wait) {
        SDL_Delay(20);
    }
    EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST_F(MixerAudioTest, EveryOverlappingSoundGetsAVoiceOfItsOwn) {
    const auto clip = Tone(1.0f);
    std::vector<engine::VoiceId> voices;
    // Started without a pause, so that the first one-second voice is still playing when the last
    // is counted.
    for (int i = 0; i < 300; ++i) {
        voices.push_back(backend->Play(clip, 1.0f, false));
    }
    EXPECT_EQ(backend->VoiceCount(), 300);
    EXPECT_TRUE(std::all_of(voices.begin(), voices.end(), [this](engine::VoiceId voice) {
        return voice != 0 && backend->IsPlaying(voice);
    }));
}

TEST_F(MixerAudioTest, NothingToPlayGivesNoVoice) {
    EXPECT_EQ(backend->Play(nullptr, 1.0f, false), 0u);
    const auto empty =
        std::make_shared<const engine::AudioClip>(engine::AudioClip::FromSamples("empty", {}, 44100));
    EXPECT_EQ(backend->Play(empty, 1.0f, false), 0u);
    // 0 is the id of no voice, so what a Play without a voice returned can still be asked about.
    EXPECT_FALSE(backend->IsPlaying(0));
}

// The build renders one sound per kind of the game's sound table.
TEST(GameSounds, OneDistinctClipPerKind) {
    const std::set<std::string> table = {"merge",    "buy",      "uplift", "damage",
                                         "damage-2", "damage-3", "win",    "loose"};
    const std::vector<engine::AudioClip> clips = engine::LoadWavClips(engine::DefaultSoundsFolder());
    ASSERT_EQ(clips.size(), table.size());
    std::vector<std::vector<float>> seen;
    for (const engine::AudioClip& clip : clips) {
        ASSERT_TRUE(table.count(clip.Name()) == 1) << clip.Name();
        EXPECT_GT(clip.Length(), 0.1f) << clip.Name();
        const auto& samples = clip.Samples();
        // max_element picks by magnitude but yields the signed sample, hence the outer abs: -0.8
        // beats 0.5 and gives 0.8.
        const float peak = std::abs(*std::max_element(
            samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.3f) << clip.Name() << " is nearly silent";
        EXPECT_LE(peak, 1.0f);
        // Compares with the clips seen before, so each pair is compared once; two clips count as
        // the same when all their samples are equal.
        for (const auto& other : seen) {
            EXPECT_NE(other, samples) << clip.Name() << " sounds like another kind";
        }
        seen.push_back(samples);
    }
}

}  // namespace
