#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <numbers>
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
#include "game/board/UnitsProvider.h"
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

// What tells one sound from another: the first quarter second from its onset as log energies in
// third-octave bands, hop by hop (where its pitches lie and how they move), whatever its volume.
class Fingerprint {
public:
    static constexpr std::size_t Size = 1024;  // samples per transform
    static constexpr std::size_t Hop = 512;
    static constexpr double Seconds = 0.25;

    Fingerprint(const std::vector<float>& levels, std::size_t onset, int rate) {
        const auto hops = static_cast<std::size_t>(Seconds * rate) / Hop;
        const double binHz = static_cast<double>(rate) / Size;
        std::vector<std::complex<double>> spectrum(Size);
        for (std::size_t hop = 0; hop < hops; ++hop) {
            for (std::size_t i = 0; i < Size; ++i) {
                const std::size_t at = onset + hop * Hop + i;
                const double window =
                    0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / Size);
                spectrum[i] = at < levels.size() ? window * levels[at] : 0.0;
            }
            Transform(spectrum);
            for (double low = 150.0; low < 12000.0; low *= std::cbrt(2.0)) {
                const auto first = static_cast<std::size_t>(std::lround(low / binHz));
                const auto last =
                    std::max(first + 1, static_cast<std::size_t>(std::lround(low * std::cbrt(2.0) / binHz)));
                double energy = 1e-12;
                for (std::size_t bin = first; bin < last; ++bin) {
                    energy += std::norm(spectrum[bin]);
                }
                _bands.push_back(10.0 * std::log10(energy));
            }
        }
        // What lies 60 dB under the loudest band counts as silence, however faint.
        const double floor = *std::max_element(_bands.begin(), _bands.end()) - 60.0;
        for (double& band : _bands) {
            band = std::max(band, floor);
        }
    }

    // The correlation of the two fingerprints: 1 for the same sound at any volume.
    double Likeness(const Fingerprint& other) const {
        const std::size_t count = std::min(_bands.size(), other._bands.size());
        double meanA = 0.0;
        double meanB = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            meanA += _bands[i];
            meanB += other._bands[i];
        }
        meanA /= static_cast<double>(count);
        meanB /= static_cast<double>(count);
        double ab = 0.0;
        double aa = 0.0;
        double bb = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            ab += (_bands[i] - meanA) * (other._bands[i] - meanB);
            aa += (_bands[i] - meanA) * (_bands[i] - meanA);
            bb += (other._bands[i] - meanB) * (other._bands[i] - meanB);
        }
        return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
    }

    // Where a sound begins at or after `from`: its first level above a fiftieth of its loudest.
    static std::size_t Onset(const std::vector<float>& levels, std::size_t from, std::size_t window) {
        const std::size_t end = std::min(levels.size(), from + window);
        float peak = 0.0f;
        for (std::size_t i = from; i < end; ++i) {
            peak = std::max(peak, std::abs(levels[i]));
        }
        for (std::size_t i = from; i < end; ++i) {
            if (std::abs(levels[i]) > 0.02f * peak) {
                return i;
            }
        }
        return from;
    }

private:
    // In place, radix 2.
    static void Transform(std::vector<std::complex<double>>& values) {
        const std::size_t count = values.size();
        for (std::size_t i = 1, j = 0; i < count; ++i) {
            std::size_t bit = count >> 1;
            for (; (j & bit) != 0; bit >>= 1) {
                j ^= bit;
            }
            j ^= bit;
            if (i < j) {
                std::swap(values[i], values[j]);
            }
        }
        for (std::size_t length = 2; length <= count; length <<= 1) {
            const std::complex<double> step =
                std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
            for (std::size_t first = 0; first < count; first += length) {
                std::complex<double> turn = 1.0;
                for (std::size_t k = 0; k < length / 2; ++k) {
                    const std::complex<double> even = values[first + k];
                    const std::complex<double> odd = values[first + k + length / 2] * turn;
                    values[first + k] = even + odd;
                    values[first + k + length / 2] = even - odd;
                    turn *= step;
                }
            }
        }
    }

    std::vector<double> _bands;
};

// The desktop game with its sounds on the mixer, the mixer writing to a file instead of a sound
// card. Frames are paced at a multiple of the clock's pace (twice here), so what the game plays
// lands in the file in order and with the gaps a player would hear, at a fraction of the wait.
class SoundOutput : public testing::Test {
protected:
    virtual float Speed() const { return 2.0f; }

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
        platform = std::make_unique<engine::ScriptedPlatform>(headless, 1.0f / 60.0f, Speed());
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
        mixerBackend = mixer.get();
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
    // Taps the start button until the battle runs (unless it already does), then plays it out up to
    // its result window.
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

    // The file's samples as written, every channel of every frame; the mixer is closed first so
    // everything is written.
    std::vector<std::int16_t> Samples() {
        overloaded = mixerBackend->OverloadedSamples();
        engine::AudioService::Of(*engine).SetBackend(nullptr);
        recorder = nullptr;
        mixerBackend = nullptr;
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // The output as mono levels, one per sample frame (-1 to 1).
    std::vector<float> Output() {
        const std::vector<std::int16_t> samples = Samples();
        const auto width = static_cast<std::size_t>(channels);
        std::vector<float> levels;
        for (std::size_t at = 0; at + width <= samples.size(); at += width) {
            float sum = 0.0f;
            for (std::size_t channel = 0; channel < width; ++channel) {
                sum += static_cast<float>(samples[at + channel]) / 32768.0f;
            }
            levels.push_back(sum / static_cast<float>(width));
        }
        return levels;
    }

    // The names of the clips a row of the sound table plays: its clip and its variants.
    static std::vector<std::string> ClipsOf(const game::GameSound& row) {
        std::vector<std::string> all = {row.Clip->Name()};
        for (const auto& variant : row.Variants) {
            all.push_back(variant->Name());
        }
        return all;
    }
    const game::GameSound& Row(game::SoundType kind) const {
        return *std::find_if(data->layout.sounds.begin(), data->layout.sounds.end(),
                             [kind](const game::GameSound& sound) { return sound.SoundType == kind; });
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
    engine::MixerAudioBackend* mixerBackend = nullptr;
    std::size_t overloaded = 0;  // samples the limiter took back under full scale
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

TEST_F(SoundOutput, EachKindSoundsItsOwnClipAtItsMoment) {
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
    // Each clip as the build rendered it, to know it again in the recording, and the row that plays
    // it (as its clip or as one of its variants).
    ASSERT_EQ(frequency, engine::AudioClip::DefaultSampleRate);
    struct Known {
        game::SoundType kind;
        std::string name;
        Fingerprint print;
    };
    std::vector<Known> known;
    for (const engine::AudioClip& clip : engine::LoadWavClips(engine::DefaultSoundsFolder())) {
        const auto row = std::find_if(data->layout.sounds.begin(), data->layout.sounds.end(),
                                      [&](const game::GameSound& sound) {
                                          const std::vector<std::string> all = ClipsOf(sound);
                                          return std::find(all.begin(), all.end(), clip.Name()) != all.end();
                                      });
        ASSERT_NE(row, data->layout.sounds.end()) << clip.Name() << " is in no row of the sound table";
        // The table times each sound by its clip's length (headless runs play none).
        EXPECT_NEAR(row->Clip->Length(), clip.Length(), 0.001f)
            << clip.Name() << ": the table's length is not the clip's";
        known.push_back(
            {row->SoundType, clip.Name(),
             Fingerprint(clip.Samples(), Fingerprint::Onset(clip.Samples(), 0, 4096), clip.SampleRate())});
    }
    for (const game::GameSound& row : data->layout.sounds) {
        for (const std::string& name : ClipsOf(row)) {
            EXPECT_TRUE(
                std::any_of(known.begin(), known.end(), [&name](const Known& k) { return k.name == name; }))
                << "the sound table names " << name << ", which the build did not render";
        }
    }
    double previous = -1.0;
    for (game::SoundType kind : {game::SoundType::Buy, game::SoundType::Uplift, game::SoundType::Merge,
                                 game::SoundType::Damage, game::SoundType::Loose, game::SoundType::Win}) {
        const std::vector<std::string> clips = ClipsOf(Row(kind));
        const auto start =
            std::find_if(starts.begin(), starts.end(), [&clips](const RecordingMixer::Start& s) {
                return std::find(clips.begin(), clips.end(), s.clip) != clips.end();
            });
        ASSERT_NE(start, starts.end()) << clips.front() << " was never played";
        const std::string clip = start->clip;
        const double at = static_cast<double>(start->offset) / bytesPerSecond;
        SCOPED_TRACE(clip + " at " + std::to_string(at) + " s of output");
        // The sounds come in the order of the game's events.
        EXPECT_GT(at, previous);
        previous = at;
        // Quiet just before, loud just after: the sound is the game's, at its moment.
        EXPECT_LT(Loudness(levels, at - 0.25, 0.25), 0.004f);
        EXPECT_GT(Loudness(levels, at, 0.3), 0.02f);
        // And it is the clip that was played: the recording from the sound's onset is more like it
        // than like any clip of another kind, by a clear margin.
        const auto from = static_cast<std::size_t>(at * frequency);
        const Fingerprint heard(levels, Fingerprint::Onset(levels, from, frequency / 4), frequency);
        double own = -1.0;
        double otherBest = -1.0;
        std::string likenesses;
        for (const Known& other : known) {
            const double likeness = heard.Likeness(other.print);
            if (other.name == clip) {
                own = likeness;
            } else if (other.kind != kind) {
                otherBest = std::max(otherBest, likeness);
            }
            likenesses += " " + other.name + "=" + std::to_string(likeness);
        }
        SCOPED_TRACE("likeness to each clip:" + likenesses);
        EXPECT_GT(own, 0.8);
        EXPECT_GT(own, otherBest + 0.1);
    }
}

// The biggest battle the game has, at eight times the clock's pace, so its hits crowd into the
// output.
class HeavyBattleSound : public SoundOutput {
protected:
    float Speed() const override { return 8.0f; }

    // Top-stage units on both expanded grids, ranged kinds in front and melee behind, fought out up
    // to the result window and the sound it plays; the player's Sound switch as given.
    void FightHeavyBattle(bool soundOn) {
        const char* const army[15] = {"SKYFALL",  "TEMPEST", "LONGBOW", "THUMPER", "HORNET",   //
                                      "RATTLER",  "HAWKEYE", "TEMPEST", "SKYFALL", "RATTLER",  //
                                      "COLOSSUS", "MAMMOTH", "BOOMER",  "CLEAVER", "RHINO"};
        app::ProfileScript script;
        script.level = 20;
        store = app::StartFromProfile(*engine, *data->content, script);
        game::User::SetExpandGrid(true);
        game::User::SetIsSoundOn(soundOn);
        bot->Frames(1);
        ASSERT_TRUE(bot->WaitForLobby());
        game::BattleManager& battle = *bot->Battle();
        battle.RemoveAllUnits();
        auto* provider = engine->GetScene().FindObjectOfType<game::UnitsProvider>();
        ASSERT_NE(provider, nullptr);
        for (const char* name : army) {
            const game::Unit* unit = data->content->FindUnit(name);
            ASSERT_NE(unit, nullptr) << name;
            provider->SetupFreeUnit(*unit);
            battle.CreateEnemyByName(name);
        }
        bot->Frames(1);
        ASSERT_EQ(battle.GetAlly().size(), 15u);
        ASSERT_EQ(battle.GetEnemies().size(), 15u);
        battle.StartBattle();
        FightToResult();
        // Until the result's own sound has played out.
        bot->Frames(static_cast<int>(Speed() * 60.0f * 1.8f));
    }
};

TEST_F(HeavyBattleSound, FifteenAgainstFifteenNeverReachFullScaleAndTheSoundSwitchSilencesThem) {
    ASSERT_EQ(format, AUDIO_S16SYS);
    FightHeavyBattle(true);
    const std::vector<std::string> hitClips = ClipsOf(Row(game::SoundType::Damage));
    const auto hits = std::count_if(recorder->starts.begin(), recorder->starts.end(), [&](const auto& start) {
        return std::find(hitClips.begin(), hitClips.end(), start.clip) != hitClips.end();
    });
    // The same battle again with the sound switched off.
    const std::size_t startsBeforeOff = recorder->starts.size();
    std::error_code error;
    const std::uintmax_t switchedOff = std::filesystem::file_size(output, error);
    FightHeavyBattle(false);
    bot->Frames(8 * 60);
    EXPECT_EQ(recorder->starts.size(), startsBeforeOff) << "a sound started with the sound switched off";

    const std::vector<std::int16_t> samples = Samples();
    std::cout << "[ listening ] " << hits << " hits in the battle; " << overloaded
              << " samples the limiter took back under full scale\n";
    EXPECT_GT(hits, 100) << "too few hits to crowd the output";
    // Without the limiter the sum would have passed full scale: the test hears a crowd that clips.
    EXPECT_GT(overloaded, 0u);
    const auto loudest = std::max_element(samples.begin(), samples.end(), [](std::int16_t a, std::int16_t b) {
        return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
    });
    ASSERT_NE(loudest, samples.end());
    EXPECT_LT(std::abs(static_cast<int>(*loudest)), 32767) << "a full-scale sample";
    // Once what was playing at the switch has died away (the longest clip, and the output's buffers),
    // nothing more is heard.
    float longest = 0.0f;
    for (const game::GameSound& row : data->layout.sounds) {
        longest = std::max(longest, row.Clip->Length());
    }
    const auto silentFrom =
        static_cast<std::size_t>(switchedOff / 2) +
        static_cast<std::size_t>((longest + 0.2f) * static_cast<float>(frequency * channels));
    ASSERT_LT(silentFrom + static_cast<std::size_t>(frequency * channels), samples.size());
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(silentFrom), samples.end(),
                            [](std::int16_t sample) { return sample == 0; }))
        << "sound after the switch";
}

}  // namespace
