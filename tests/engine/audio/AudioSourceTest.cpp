/*
 * Checks how an AudioSource starts, times and stops its sound through the AudioService and the
 * backend behind it. Tests on the fixture step whole frames and read the result from the source or
 * from the headless backend, which counts voices and plays. One test swaps in a recording backend
 * to see the calls themselves, and another drives a headless backend directly with a clock it
 * moves by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioService;
using engine::AudioSource;

class AudioSourceTest : public test_support::EngineFixture {
protected:
    // Seconds per Step, long enough that a few frames cross the end of a clip.
    static constexpr float Frame = 0.1f;

    // The cast holds only while the engine still has its headless backend, so a test must not call
    // this after SetBackend.
    engine::HeadlessAudioBackend& Backend() {
        return static_cast<engine::HeadlessAudioBackend&>(AudioService::Of(engine).Backend());
    }
    // The clip has a length but no sound, which is enough for timing. Its name is also the
    // object's name.
    AudioSource* MakeSource(float clipLength, const char* name = "Merge") {
        auto* source = GetScene().CreateGameObject(name)->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<const AudioClip>(name, clipLength));
        return source;
    }

    // Outlives the scene's teardown, which still stops sounds.
    std::vector<std::string> backendLog;
};

TEST_F(AudioSourceTest, AOneShotPlaysForItsClipLengthInRealTime) {
    struct Case {
        const char* label;
        float timeScale;
    };
    // Sounds are not slowed by the game's time scale, not even a frozen one.
    for (const Case c : {Case{"normal", 1.0f}, Case{"slowed", 0.25f}, Case{"frozen", 0.0f}}) {
        SCOPED_TRACE(c.label);
        engine.GetTime().SetTimeScale(c.timeScale);
        AudioSource* source = MakeSource(0.8f);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        // 0.7 s of a 0.8 s clip, so the sound is still on; the eighth frame reaches its end.
        Step(7, Frame);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), 0.7f, 1e-5f);
        Step(1, Frame);
        EXPECT_FALSE(source->IsPlaying());
        // A finished source reads 0, not the clip's length.
        EXPECT_EQ(source->Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, TimeCountsFromTheFramePlayStartedIn) {
    // A source played during a frame has played nothing by that frame's end.
    struct PlaysOnFirstUpdate : engine::Component {
        AudioSource* source = nullptr;
        void OnUpdate() override {
            if (source != nullptr) {
                source->Play();
                // Cleared so that Play is called once; a call in each frame would restart the
                // sound and Time would stay at 0.
                source = nullptr;
            }
        }
    };
    AudioSource* source = MakeSource(0.25f);
    source->GetGameObject().AddComponent<PlaysOnFirstUpdate>()->source = source;
    Step(1, Frame);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    // Two full frames give 0.2 s of 0.25 s; the next one passes the end.
    Step(2, Frame);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-5f);
    Step(1, Frame);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSoundPlayerStopsItsSound) {
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    ASSERT_EQ(Backend().ActiveVoiceCount(), 1);
    GetScene().Destroy(&source->GetGameObject());
    // Destroy only takes effect at the end of a frame, so the voice and the service's list are
    // checked after a Step.
    Step(1, Frame);
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
    EXPECT_TRUE(AudioService::Of(engine).Sources().empty());
}

TEST_F(AudioSourceTest, DisablingStopsAndAnInactiveSourceDoesNotPlay) {
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
    // A Play on a disabled source is dropped, not kept for when it is enabled again.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    source->SetEnabled(true);
    source->GetGameObject().SetActive(false);
    source->Play();
    // Only the first of the three Play calls reached the backend.
    EXPECT_EQ(Backend().PlayCount(), 1);
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    auto* source = GetScene().CreateGameObject("silent")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Backend().PlayCount(), 0);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndLoopingWraps) {
    AudioSource* source = MakeSource(0.5f);
    source->Play();
    Step(3, Frame);
    source->Play();  // cuts the first voice off
    EXPECT_EQ(Backend().ActiveVoiceCount(), 1);
    EXPECT_EQ(source->Time(), 0.0f);

    source->SetLoop(true);
    // The loop flag goes to the backend as an argument of Play, so the source is played again
    // after SetLoop.
    source->Play();
    Step(7, Frame);
    EXPECT_TRUE(source->IsPlaying());
    // 0.7 s into a looping 0.5 s clip is 0.2 s into its second round.
    EXPECT_NEAR(source->Time(), 0.2f, 1e-5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingVoice) {
    AudioSource* source = MakeSource(1.0f);
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->Play();
    // Set while the voice is playing: a value below the range becomes 0, just as 1.5 became 1
    // above.
    source->SetVolume(-0.2f);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(0.3f);
    // The first voice of a fresh headless backend has the id 1.
    EXPECT_EQ(Backend().ClipName(1), "Merge");
    EXPECT_FLOAT_EQ(Backend().Volume(1), 0.3f);
}

TEST_F(AudioSourceTest, PlayOnAwakeSoundsWhenTheCopyIsMade) {
    const auto clip = std::make_shared<const AudioClip>("Buy", 0.4f);
    // The builder holds its own shared pointer to the clip, so it can run whenever the prefab is
    // instantiated.
    engine::Prefab prefab("sound", [clip](engine::GameObject& root) {
        auto* source = root.AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetPlayOnAwake(true);
    });
    auto* source = GetScene().Instantiate(prefab)->GetComponent<AudioSource>();
    // No Step comes before this: the sound starts within Instantiate.
    EXPECT_TRUE(source->IsPlaying());
}

// Records what the service asks of a backend.
class RecordingBackend final : public engine::IAudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& log) : _log(log) {}
    // Remembers only the newest voice, so an earlier one reads as stopped once another is played.
    // Ids start at 1 because IsPlaying takes 0 to mean no voice.
    engine::VoiceId Play(std::shared_ptr<const AudioClip> clip, float, bool loop) override {
        _log.push_back("play " + clip->Name() + (loop ? " loop" : ""));
        _playing = ++_next;
        return _playing;
    }
    void Stop(engine::VoiceId voice) override {
        // Logged even for a stale id; only the current voice's id clears the playing state.
        _log.push_back("stop");
        if (voice == _playing) {
            _playing = 0;
        }
    }
    bool IsPlaying(engine::VoiceId voice) const override { return voice != 0 && voice == _playing; }
    void SetVolume(engine::VoiceId, float) override {}
    // A zero step is logged under its own text, so a test can tell it from a frame that moved
    // time.
    void Update(float dt) override { _log.push_back(dt > 0.0f ? "update" : "update 0"); }

private:
    // A reference, so the log must live longer than the backend.
    std::vector<std::string>& _log;
    engine::VoiceId _next = 0;
    engine::VoiceId _playing = 0;
};

TEST_F(AudioSourceTest, ASwappedBackendGetsTheSoundsFromThen) {
    AudioSource* source = MakeSource(2.0f, "Win");
    source->Play();
    AudioService::Of(engine).SetBackend(std::make_unique<RecordingBackend>(backendLog));
    EXPECT_FALSE(source->IsPlaying());  // the old voice was stopped with its backend

    source->SetLoop(true);
    source->Play();
    Step(1, Frame);
    EXPECT_TRUE(source->IsPlaying());
    // The exact list also shows that the swap itself asked nothing of the new backend: no replay
    // of the old sound and no stop for its voice.
    EXPECT_EQ(backendLog, (std::vector<std::string>{"play Win loop", "update"}));
}

TEST(HeadlessAudioBackendTest, AFinishedVoiceFreesItsPlaceButItsIdIsNeverGivenAgain) {
    double now = 0.0;
    // The backend reads time from this function, so the test moves the clock and calls Update
    // together.
    engine::HeadlessAudioBackend backend([&now] { return now; });
    const auto shortClip = std::make_shared<const AudioClip>("hit", 0.5f);
    const auto longClip = std::make_shared<const AudioClip>("theme", 2.0f);
    const engine::VoiceId hit = backend.Play(shortClip, 0.5f, false);
    const engine::VoiceId theme = backend.Play(longClip, 1.0f, false);
    // Exactly the short clip's length, which already counts as finished.
    now = 0.5;
    backend.Update(0.5f);
    EXPECT_FALSE(backend.IsPlaying(hit));
    const engine::VoiceId next = backend.Play(shortClip, 0.25f, false);  // takes the freed place
    EXPECT_NE(next, hit);
    EXPECT_FALSE(backend.IsPlaying(hit));
    // -1 is the answer for an id that has no voice; a real volume is never negative.
    EXPECT_EQ(backend.Volume(hit), -1.0f);
    backend.SetVolume(hit, 0.9f);  // a stale id reaches nothing
    EXPECT_FLOAT_EQ(backend.Volume(next), 0.25f);
    EXPECT_EQ(backend.ClipName(next), "hit");
    EXPECT_EQ(backend.ClipName(theme), "theme");
    EXPECT_FLOAT_EQ(backend.Elapsed(theme), 0.5f);
    // The theme, 0.5 s into its 2 s, and the newly played hit.
    EXPECT_EQ(backend.ActiveVoiceCount(), 2);
    backend.Stop(theme);
    // Stopping a voice twice is harmless and must not take the other one with it.
    backend.Stop(theme);
    EXPECT_EQ(backend.ActiveVoiceCount(), 1);
    // Counts the plays so far, not the voices still alive.
    EXPECT_EQ(backend.PlayCount(), 3);
}

TEST_F(AudioSourceTest, ClipsAreFoundByTheirFirstRegisteredName) {
    AudioService& audio = AudioService::Of(engine);
    const auto first = audio.RegisterClip(AudioClip("Damage", 0.2f));
    audio.RegisterClip(AudioClip("Damage", 0.9f));
    // Compares pointers: the second clip of that name does not replace the first. Names are
    // case-sensitive, so "damage" finds nothing.
    EXPECT_EQ(audio.FindClip("Damage"), first);
    EXPECT_EQ(audio.FindClip("damage"), nullptr);
}

}  // namespace
