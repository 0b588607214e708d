/*
 * Plays sounds through the audio manager of the loaded main scene, then counts the audio source
 * objects in the scene and the presets recorded by a fake haptics service. Tests that count
 * objects first run 200 frames, so that sounds started while loading are gone. Where a lifetime or
 * clip matters, the sound table is replaced after loading by rows with known clip lengths, which
 * turn into frame counts at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/platform/sdk/FakeHaptics.h"
#include "game/services/AudioManager.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

using engine::HapticPreset;
using game::SoundType;
using game::User;

class SoundTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // The engine owns the fake; this pointer only borrows it. AddService hands back the
        // interface, and the cast down holds because the concrete type is made in the same
        // expression.
        haptics = static_cast<engine::FakeHaptics*>(
            &engine.AddService<engine::IHaptics>(std::make_unique<engine::FakeHaptics>()));
    }

    // A sound whose time is over drops out of this count, while PoolSize may still include its
    // object.
    int SoundObjects() {
        return static_cast<int>(engine.GetScene().FindObjectsOfType<engine::AudioSource>().size());
    }

    engine::FakeHaptics* haptics = nullptr;
};

TEST_F(SoundTest, TheSwitchesDecideWhatPlays) {
    struct Case {
        const char* name;
        bool sound;
        bool vibro;
        int objects;
        size_t presets;
    };
    // The two switches act separately: with sound off, Play makes no object but still sends the
    // preset, and the other way round.
    const Case cases[] = {
        {"both on", true, true, 1, 1},
        {"sound off, haptics on", false, true, 0, 1},
        {"sound on, haptics off", true, false, 1, 0},
        {"both off", false, false, 0, 0},
    };
    LoadMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFrames(200);  // earlier sounds have finished
        // Cleared after the waiting frames and before Play, so that the list holds this case's
        // presets alone.
        haptics->played.clear();
        User::SetIsSoundOn(c.sound);
        User::SetIsVibrationOn(c.vibro);
        game::AudioManager::Instance()->Play(SoundType::Win);
        EXPECT_EQ(SoundObjects(), c.objects);
        // Must stop the test on a mismatch, since front() below is undefined on an empty list.
        ASSERT_EQ(haptics->played.size(), c.presets);
        if (c.presets > 0) {
            EXPECT_EQ(haptics->played.front(), HapticPreset::Success);  // the Win row's preset
        }
    }
}

TEST_F(SoundTest, AnAudioObjectLivesTheClipLengthPlusOneSecondOfGameTime) {
    LoadMain();
    RunFrames(200);  // the starting unit's purchase sound has finished
    auto* audio = game::AudioManager::Instance();
    audio->SetGameSounds(
        {{SoundType::Merge, std::make_shared<engine::AudioClip>("merge", 0.8f), HapticPreset::None, 1.0f}});
    // Half speed tells the two clocks apart: counted in real time, the object would be gone after
    // 108 frames, well before the first check.
    engine.GetTime().SetTimeScale(0.5f);
    audio->Play(SoundType::Merge);
    ASSERT_EQ(SoundObjects(), 1);
    const auto* source = engine.GetScene().FindObjectOfType<engine::AudioSource>();
    EXPECT_EQ(source->Clip()->Name(), "merge");
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_TRUE(source->IsPlaying());
    // 1.8 s of game time at half speed: 3.6 s of real time, 216 frames.
    RunFrames(210);
    // After 210 frames 1.75 s of game time have passed, just short of 1.8; ten more frames make it
    // 1.83 s.
    EXPECT_EQ(SoundObjects(), 1);
    RunFrames(10);
    EXPECT_EQ(SoundObjects(), 0);
}

TEST_F(SoundTest, ARowsVariantsAllSoundInTurnWithoutDrawingOnTheGamesRandomNumbers) {
    LoadMain();
    RunFrames(200);
    auto* audio = game::AudioManager::Instance();
    game::GameSound hit{SoundType::Damage, std::make_shared<engine::AudioClip>("hit", 0.2f),
                        HapticPreset::None, 0.7f};
    hit.Variants = {std::make_shared<engine::AudioClip>("hit-2", 0.2f),
                    std::make_shared<engine::AudioClip>("hit-3", 0.2f)};
    audio->SetGameSounds({hit});
    // A copy of the generator's state, taken after loading so that only the plays below come
    // between it and the final comparison.
    const engine::Random before = engine.GetRandom();
    // No frame runs between the plays, so no 1.2 s lifetime can end before the clip names are
    // collected.
    for (int i = 0; i < 30; ++i) {
        audio->Play(SoundType::Damage);
    }
    std::set<std::string> heard;
    for (const auto* source : engine.GetScene().FindObjectsOfType<engine::AudioSource>()) {
        heard.insert(source->Clip()->Name());
        EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"hit", "hit-2", "hit-3"}));
    engine::Random untouched = before;
    // Equal next values show that the thirty plays drew nothing, so sounds cannot shift the game's
    // own random results.
    EXPECT_EQ(engine.GetRandom().Next(), untouched.Next());
}

TEST_F(SoundTest, ASoundObjectWhoseTimeIsOverPlaysTheNextSoundAsANewOne) {
    LoadMain();
    RunFrames(200);
    auto* audio = game::AudioManager::Instance();
    audio->SetGameSounds(
        {{SoundType::Merge, std::make_shared<engine::AudioClip>("merge", 0.5f), HapticPreset::None, 1.0f},
         {SoundType::Buy, std::make_shared<engine::AudioClip>("buy", 0.2f), HapticPreset::None, 0.4f}});
    audio->Play(SoundType::Merge);
    const engine::Ref<engine::AudioSource> first(engine.GetScene().FindObjectOfType<engine::AudioSource>());
    ASSERT_TRUE(first);
    // Measured with the first sound already playing, so an equal size later means the second sound
    // took an existing place in the pool.
    const std::size_t kept = audio->PoolSize();
    RunFrames(100);  // 1.5 s of game time and a little more
    ASSERT_EQ(SoundObjects(), 0);

    audio->Play(SoundType::Buy);
    // A reference kept to the finished sound must not come alive again as the new one, even though
    // the pool did not grow.
    EXPECT_FALSE(first);
    EXPECT_EQ(audio->PoolSize(), kept);
    ASSERT_EQ(SoundObjects(), 1);
    const auto* source = engine.GetScene().FindObjectOfType<engine::AudioSource>();
    EXPECT_EQ(source->Clip()->Name(), "buy");
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetTransform().Position(), audio->GetTransform().Position());
    // It lives its own clip's length plus a second: 1.2 s, 72 frames.
    RunFrames(70);
    // 70 frames are 1.17 s, just under 1.2; three more make 1.22 s.
    EXPECT_EQ(SoundObjects(), 1);
    RunFrames(3);
    EXPECT_EQ(SoundObjects(), 0);

    // A steady stream of sounds keeps as many objects as live at once (or those the lobby kept for
    // the battle's hits), and no more come.
    const std::size_t reserved = audio->PoolSize();
    std::size_t warm = 0;
    for (int i = 0; i < 100; ++i) {
        audio->Play(SoundType::Merge);
        RunFrames(40);  // three live at once at most: each lives 1.5 s
        // Records the size after the eleventh play, when the pool has had time to fill. A 1.5 s
        // life is 90 frames, so with a play every 40 frames the live sounds are 0, 40 and 80
        // frames old; the other 89 plays must add nothing.
        warm = i == 10 ? audio->PoolSize() : warm;
    }
    EXPECT_EQ(audio->PoolSize(), warm);
    EXPECT_LE(warm, std::max<std::size_t>(reserved, 3u));
}

TEST_F(SoundTest, PickingAndMergingPlayTheirPresetsAndAReloadPlaysThroughTheNewScene) {
    LoadMain();
    User::SetIsSoundOn(false);
    User::SetBalance(10.0f);
    Provider().BuyUnit(game::AttackType::Melee, 1.0f, false, -1);
    // Drops anything the purchase itself recorded, leaving the drag's presets for the exact
    // comparison.
    haptics->played.clear();
    DragToCell(0, 2);
    // Uplift on the pick, Merge on the landing.
    EXPECT_EQ(haptics->played,
              (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::MediumImpact}));

    // By identity, not address: the new scene's player may reuse the old one's memory.
    const std::uint64_t first = game::AudioManager::Instance()->InstanceId();
    LoadMain();
    ASSERT_NE(game::AudioManager::Instance(), nullptr);
    EXPECT_NE(game::AudioManager::Instance()->InstanceId(), first);
    EXPECT_EQ(engine.GetScene().FindObjectsOfType<game::AudioManager>().size(), 1u);
}

}  // namespace
}  // namespace scene_test
