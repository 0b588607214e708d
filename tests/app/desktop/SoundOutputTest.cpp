#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/DesktopArt.h"
#include "app/GameData.h"
#include "app/Options.h"
#include "app/ScriptedProfile.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/platform/ScriptedPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/platform/sdk/HeadlessAdPresenter.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/combat/BattleUnit.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainSceneUi.h"
#include "game/ui/WinWindow.h"

namespace {

// The mixer on SDL's file output, noting for every sound it is asked to play how much output had
// been written when the sound started.
class RecordingMixer final : public engine::IAudioBackend {
public:
    struct Start {
        std::string clip;
        std::uintmax_t offset = 0;  // bytes of output written when the sound started
    };

    RecordingMixer(std::unique_ptr<engine::MixerAudioBackend> mixer, std::filesystem::path output)
        : _mixer(std::move(mixer)), _output(std::move(output)) {}

    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop) override {
        std::error_code error;
        starts.push_back({clip ? clip->Name() : "", std::filesystem::file_size(_output, error)});
        return _mixer->Play(std::move(clip), volume, loop);
    }
    void Stop(engine::VoiceId voice) override { _mixer->Stop(voice); }
    bool IsPlaying(engine::VoiceId voice) const override { return _mixer->IsPlaying(voice); }
    void SetVolume(engine::VoiceId voice, float volume) override { _mixer->SetVolume(voice, volume); }

    std::vector<Start> starts;

private:
    std::unique_ptr<engine::MixerAudioBackend> _mixer;
    std::filesystem::path _output;
};

// The desktop game with its sounds on the mixer, the mixer writing to a file instead of a sound
// card. Frames are paced at twice the clock's pace, so what the game plays lands in the file in
// order and with the gaps a player would hear, at half the wait.
class SoundOutput : public testing::Test {
protected:
    static constexpr float Speed = 2.0f;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("mergefront-sound-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        output = folder / "output.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

        app::Options options;
        options.assetsDir = MF_ASSETS_DIR;
        data = app::LoadGameData(options);
        ASSERT_TRUE(data.has_value());
        game::User::SetStore(&bootStore);
        engine = std::make_unique<engine::Engine>();
        engine->AddService(std::move(data->animations));
        engine::LocalAdsSettings ads;
        ads.storeConsent = false;
        engine->AddService<engine::IAds>(std::make_unique<engine::LocalAds>(
            *engine, std::move(ads), std::make_unique<engine::HeadlessAdPresenter>()));
        platform = std::make_unique<engine::ScriptedPlatform>(headless, 1.0f / 60.0f, Speed);
        runner = std::make_unique<engine::Runner>(*engine, *platform);
        game::GameScenes::Register(*engine, *data->content, data->layout);
        bot = std::make_unique<app::Autoplay>(*engine, platform->Pointer(), *runner, 1u);
        runner->RunFrames(1);

        // The desktop's own start of sound, then the same mixer again with the recorder around it.
        app::InstallDesktopAudio(*engine);
        engine::AudioService& audio = engine::AudioService::Of(*engine);
        if (dynamic_cast<engine::MixerAudioBackend*>(&audio.Backend()) == nullptr) {
            GTEST_SKIP() << "SDL's file audio output did not open";
        }
        audio.SetBackend(nullptr);
        auto mixer = engine::MixerAudioBackend::Open();
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        auto recording = std::make_unique<RecordingMixer>(std::move(mixer), output);
        recorder = recording.get();
        audio.SetBackend(std::move(recording));
    }

    void TearDown() override {
        bot.reset();
        runner.reset();
        engine.reset();
        game::User::SetStore(nullptr);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(folder);
    }

    void Start(const app::ProfileScript& script) {
        store = app::StartFromProfile(*engine, *data->content, script);
        bot->Frames(1);
        ASSERT_TRUE(bot->WaitForLobby());
    }
    const game::BattleUnit* AllyOn(int cell) const {
        for (const auto& ref : bot->Battle()->GetAlly()) {
            if (ref && ref->SellNumber() == cell) {
                return ref.Get();
            }
        }
        return nullptr;
    }
    // Taps the start button until the battle runs, then plays it out up to its result window.
    void FightToResult() {
        for (int frame = 0; frame < 600 && !bot->Battle()->IsBattleProcess(); ++frame) {
            bot->Tap(game::MainSceneUi::StartButton);
        }
        ASSERT_TRUE(bot->Battle()->IsBattleProcess());
        for (int frame = 0; frame < 60 * 120; ++frame) {
            const auto* window = engine->GetScene().FindObjectOfType<game::WinWindow>(true);
            if (window != nullptr && window->IsShowing()) {
                return;
            }
            bot->Frames(1);
        }
        FAIL() << "the battle did not end";
    }

    // The file's output as mono levels, one per sample frame (-1 to 1); the mixer is closed first so
    // everything is written.
    std::vector<float> Output() {
        engine::AudioService::Of(*engine).SetBackend(nullptr);
        recorder = nullptr;
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> levels;
        const std::size_t frame = 2 * static_cast<std::size_t>(channels);
        for (std::size_t at = 0; at + frame <= bytes.size(); at += frame) {
            float sum = 0.0f;
            for (int channel = 0; channel < channels; ++channel) {
                std::int16_t sample = 0;
                std::memcpy(&sample, bytes.data() + at + 2 * static_cast<std::size_t>(channel), 2);
                sum += static_cast<float>(sample) / 32768.0f;
            }
            levels.push_back(sum / static_cast<float>(channels));
        }
        return levels;
    }

    // Root mean square of the levels over [from, from + seconds) seconds of output.
    float Loudness(const std::vector<float>& levels, double from, double seconds) const {
        const auto first = static_cast<std::size_t>(std::max(0.0, from) * frequency);
        const auto last = std::min(levels.size(), static_cast<std::size_t>((from + seconds) * frequency));
        double sum = 0.0;
        for (std::size_t i = first; i < last; ++i) {
            sum += static_cast<double>(levels[i]) * levels[i];
        }
        return last > first ? static_cast<float>(std::sqrt(sum / static_cast<double>(last - first))) : 0.0f;
    }

    std::filesystem::path folder;
    std::filesystem::path output;
    std::optional<app::GameData> data;
    engine::MemoryPreferenceStore bootStore;
    std::unique_ptr<engine::MemoryPreferenceStore> store;
    engine::HeadlessPlatform headless;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::ScriptedPlatform> platform;
    std::unique_ptr<engine::Runner> runner;
    std::unique_ptr<app::Autoplay> bot;
    RecordingMixer* recorder = nullptr;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

TEST_F(SoundOutput, ABuyAMergeAHitAWinAndALossEachSoundTheirClipAsTheyHappen) {
    ASSERT_EQ(format, AUDIO_S16SYS);
    // A lost level, played after a buy and a merge (into a kind already collected: no reveal).
    app::ProfileScript losing;
    losing.level = 20;
    losing.board = {{0, "VRAPTOR"}, {1, "VRAPTOR"}};
    losing.collected = {"STORMER"};
    Start(losing);
    bot->Frames(60);
    ASSERT_TRUE(bot->Tap(game::MainSceneUi::BuyMeleeButton));
    bot->Frames(90);
    const game::BattleUnit* dragged = AllyOn(1);
    const game::BattleUnit* kept = AllyOn(0);
    ASSERT_TRUE(dragged != nullptr && kept != nullptr);
    ASSERT_TRUE(bot->PickUp(*dragged));
    bot->CarryTo(kept->Positon());
    // Held until the pick-up's own sound has died away.
    bot->Frames(60);
    bot->Pointer().Release();
    bot->Frames(90);
    FightToResult();
    bot->Frames(60);
    // A won level.
    app::ProfileScript winning;
    winning.level = 0;
    winning.board = {{0, "BADGER"}, {1, "RHINO"}, {6, "THUMPER"}, {7, "LONGBOW"}};
    Start(winning);
    bot->Frames(30);
    FightToResult();
    bot->Frames(240);

    const std::vector<RecordingMixer::Start> starts = recorder->starts;
    const std::vector<float> levels = Output();
    const double bytesPerSecond = 2.0 * channels * frequency;
    double previous = -1.0;
    for (game::SoundType kind : {game::SoundType::Buy, game::SoundType::Merge, game::SoundType::Damage,
                                 game::SoundType::Loose, game::SoundType::Win}) {
        const auto row =
            std::find_if(data->layout.sounds.begin(), data->layout.sounds.end(),
                         [kind](const game::GameSound& sound) { return sound.SoundType == kind; });
        ASSERT_NE(row, data->layout.sounds.end()) << "no row for sound " << static_cast<int>(kind);
        const std::string clip = row->Clip->Name();
        const auto start = std::find_if(starts.begin(), starts.end(),
                                        [&clip](const RecordingMixer::Start& s) { return s.clip == clip; });
        ASSERT_NE(start, starts.end()) << clip << " was never played";
        const double at = static_cast<double>(start->offset) / bytesPerSecond;
        SCOPED_TRACE(clip + " at " + std::to_string(at) + " s of output");
        // The sounds come in the order of the game's events.
        EXPECT_GT(at, previous);
        previous = at;
        // Quiet just before, loud just after: the sound is the game's, at its moment.
        EXPECT_LT(Loudness(levels, at - 0.25, 0.25), 0.004f);
        EXPECT_GT(Loudness(levels, at, 0.3), 0.02f);
    }
}

}  // namespace
