/*
 * Describes sessions for replay, looks after their files, and plays them back to see whether they
 * end in the same state. The header functions write what RunReplay later reads: build, content
 * hash, seed, ads, language and the saved values at the start. OpenSessionReplay first puts aside
 * a recording without an end line, through KeepReplay, and then starts a new one. RunReplay turns
 * down a recording from another build or other data, rebuilds the starting conditions in memory,
 * runs the frames through a ReplayPlatform and compares the final state line with the recorded
 * one.
 */
#include "app/Replays.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/AutoplayRecords.h"
#include "app/GameData.h"
#include "app/GameStateHash.h"
#include "app/Options.h"
#include "app/ReplayPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Runner.h"
#include "engine/platform/sdk/HeadlessAdPresenter.h"
#include "engine/platform/sdk/IAds.h"
#include "engine/platform/sdk/IAnalytics.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/platform/sdk/LocalSdks.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/HouseAdPresenter.h"
#include "engine/ui/TextInput.h"
#include "game/scene/GameScenes.h"
#include "game/services/GameTexts.h"

#ifndef MF_BUILD_ID
#define MF_BUILD_ID "unknown"
#endif

namespace app {

namespace fs = std::filesystem;

std::string BuildId() {
    return MF_BUILD_ID;
}

// A 64-bit FNV-1a hash over file names and bytes. The recorder and RunReplay both call it, so a
// change to what goes in, or in which order, makes earlier recordings fail the content check.
std::string ContentHash(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; without sorting, the same data could hash
    // differently on another machine.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const std::string& bytes) {
        for (const char byte : bytes) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
        }
        // The length ends each part, so moving bytes from one file to the next changes the hash.
        for (std::size_t size = bytes.size(), i = 0; i < sizeof(size); ++i) {
            hash = (hash ^ ((size >> (8 * i)) & 0xff)) * 1099511628211ull;
        }
    };
    for (const fs::path& file : files) {
        // The name relative to the folder goes in, with forward slashes: moving the whole folder
        // keeps the hash, renaming a file in it changes it.
        add(file.lexically_relative(folder).generic_string());
        std::ifstream in(file, std::ios::binary);
        add(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // 64 bits make 16 hex digits, plus the terminating zero.
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

nlohmann::ordered_json ValuesJson(const engine::PreferenceValues::Map& values) {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    // An entry, not a structured binding: clang 14 (the fuzz build) cannot capture a binding.
    for (const auto& entry : values) {
        const auto& key = entry.first;
        // The stored type survives the trip through text: a float 2 is written as 2.0 and an int 2
        // as 2, which is how RestoreValues tells them apart.
        std::visit([&state, &key](const auto& v) { state[key] = v; }, entry.second);
    }
    return state;
}

// Stops at the first bad entry, and the ones before it are already in the store. A store that got
// false is half filled and should be dropped, as RunReplay does.
bool RestoreValues(const nlohmann::json& values, engine::IPreferenceStore& store, std::string& error) {
    if (!values.is_object()) {
        error = "is not a JSON object of saved values";
        return false;
    }
    for (const auto& [key, value] : values.items()) {
        // Whole numbers must be asked about first, because is_number() is true for them too and
        // would turn ints into floats.
        if (value.is_number_integer()) {
            const auto number = value.get<long long>();
            // An unsigned value is compared in its own type, since a huge one would turn negative
            // as a long long. So 3000000000 is refused in the first branch, and -5 is judged by
            // the second.
            if (value.is_number_unsigned()
                    ? value.get<unsigned long long>() > std::numeric_limits<int>::max()
                    : number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                error = key + ": a whole number too large for a saved value";
                return false;
            }
            store.SetInt(key, static_cast<int>(number));
        } else if (value.is_number()) {
            // Checked before narrowing, since 1e39 fits a double but not a float.
            if (!std::isfinite(value.get<double>()) ||
                std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
                error = key + ": a number too large for a saved value";
                return false;
            }
            store.SetFloat(key, value.get<float>());
        } else if (value.is_string()) {
            store.SetString(key, value.get<std::string>());
        } else {
            error = key + ": neither a number nor a text";
            return false;
        }
    }
    return true;
}

// The seed is the one the engine's random generator reports, not the option. `values` must be the
// saved values before the first frame, because the replay starts from them.
nlohmann::ordered_json ReplayHeader(const Options& options, engine::Engine& engine,
                                    const engine::PreferenceValues::Map& values) {
    return {{"replay", ReplayFile::Version},
            {"build", BuildId()},
            {"content", ContentHash(options.assetsDir)},
            {"seed", engine.GetRandom().Seed()},
            {"ads", options.adFill == engine::AdFill::Ready ? "ready" : "unavailable"},
            {"language", options.language},
            {"devTools", options.devTools},
            {"start", ValuesJson(values)}};
}

nlohmann::ordered_json WindowSessionHeader(const Options& options, engine::Engine& engine,
                                           const engine::PreferenceValues::Map& values,
                                           const std::vector<std::string>& locales) {
    nlohmann::ordered_json header = ReplayHeader(options, engine, values);
    // This mark makes RunReplay set up house ads and a consent file instead of the in-memory ads
    // and the counting analytics.
    header["session"] = "window";
    header["locales"] = locales;
    std::ifstream consent(fs::path(options.profileDir) / engine::LocalAds::ConsentFileName, std::ios::binary);
    // The file's text goes in unchanged. Null records that there was no file, which differs from
    // an empty one.
    header["consent"] = consent
                            ? nlohmann::ordered_json(std::string(std::istreambuf_iterator<char>(consent), {}))
                            : nlohmann::ordered_json();
    return header;
}

namespace {

// Whether the replay's last line is its end line: a session that crashed or was stopped from outside
// never wrote one.
bool EndedCleanly(const fs::path& replay) {
    std::ifstream in(replay);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    // Matches the text Finish writes: "end" is its first field and dump() puts no spaces in.
    // Changing that line's layout would make finished sessions look broken off. An empty file
    // counts as not ended.
    return last.rfind("{\"end\":", 0) == 0;
}

std::string FileTimeStamp(const fs::path& file) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    // The file clock and the system clock may count from different starting points, so the file's
    // age is measured on its own clock and applied to the system's now: written 90 s ago becomes
    // now minus 90 s.
    const auto clock =
        std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               written - fs::file_time_type::clock::now());
    // When the file's time cannot be read, the present time names it instead.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(error ? std::chrono::system_clock::now() : clock);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

}  // namespace

void InstallInMemoryAds(engine::Engine& engine, engine::AdFill fill) {
    // Videos still play (at once, nobody watches), but nothing is written anywhere.
    engine::LocalAdsSettings ads;
    ads.fill = fill;
    ads.storeConsent = false;
    engine.AddService<engine::IAds>(std::make_unique<engine::LocalAds>(
        engine, std::move(ads), std::make_unique<engine::HeadlessAdPresenter>()));
}

std::optional<fs::path> KeepReplay(const fs::path& replay, const char* kind) {
    const std::string stem = std::string(kind) + "-" + FileTimeStamp(replay);
    std::error_code error;
    // The first try has no number, the second ends in -2 and the last in -999.
    for (int copy = 1; copy < 1000; ++copy) {
        const fs::path kept =
            replay.parent_path() / (stem + (copy > 1 ? "-" + std::to_string(copy) : "") + ".replay.jsonl");
        // A hard link never replaces a file that is there: two sessions kept in one second both stay.
        fs::create_hard_link(replay, kept, error);
        if (!error) {
            // Both names now lead to the same file, so dropping the old one completes the move
            // without copying.
            fs::remove(replay, error);
            return kept;
        }
        // A taken name goes straight to the next number; other errors fall through to the rename.
        if (error != std::errc::file_exists) {
            // A folder that takes no links (some shared drives): a name nobody has, then a rename.
            if (!fs::exists(kept, error)) {
                // A rename would replace a file of that name, hence the check for one just before
                // it.
                fs::rename(replay, kept, error);
                if (!error) {
                    return kept;
                }
            }
            // The error is clear at this point when the name turned out to be taken, and then the
            // next number is tried.
            if (error) {
                break;
            }
        }
    }
    engine::Log::Warning("mergefront: cannot keep the replay " + replay.string() + " as " + stem +
                         (error ? ": " + error.message() : std::string()));
    return std::nullopt;
}

// The caller gets the open file and has to close it; null means it could not be opened.
std::FILE* OpenSessionReplay(const fs::path& saveFolder) {
    const fs::path last = saveFolder / LastReplayName;
    std::error_code error;
    // Has to happen before the fopen below, whose "w" empties the file. A recording with its end
    // line is simply overwritten.
    if (fs::is_regular_file(last, error) && !EndedCleanly(last)) {
        if (const auto kept = KeepReplay(last, "crash")) {
            engine::Log::Warning("mergefront: the last session did not end; its replay is kept as " +
                                 kept->string());
        }
    }
    std::FILE* file = std::fopen(last.c_str(), "w");
    if (file == nullptr) {
        engine::Log::Warning("mergefront: cannot write the session's replay to " + last.string());
    }
    return file;
}

// Returns 2 when the replay cannot be played at all, which is settled before the engine exists. It
// returns 1 when a screenshot fails, the window is closed early or the final state differs, and 0
// otherwise.
int RunReplay(const Options& options, std::FILE* out, const ReplayShow& show) {
    std::string problem;
    const std::optional<ReplayFile> replay = ReplayFile::Read(options.replayPath, problem);
    if (!replay) {
        std::fprintf(stderr, "mergefront: %s: %s\n", options.replayPath.c_str(), problem.c_str());
        return 2;
    }
    const nlohmann::json& header = replay->header;
    const std::string build = header.value("build", "");
    // Another build may play the same input differently, and the final comparison would then say
    // nothing about this one.
    if (build != BuildId()) {
        std::fprintf(
            stderr,
            "mergefront: %s was recorded by build %s; this is build %s, which may play it otherwise\n",
            options.replayPath.c_str(), build.c_str(), BuildId().c_str());
        return 2;
    }
    const std::string content = header.value("content", "");
    if (const std::string ours = ContentHash(options.assetsDir); content != ours) {
        std::fprintf(stderr,
                     "mergefront: %s was recorded with other game data (content %s; the data in %s is %s)\n",
                     options.replayPath.c_str(), content.c_str(), options.assetsDir.c_str(), ours.c_str());
        return 2;
    }
    // The header's values replace the command line's here, ahead of LoadGameData, ChooseLanguage
    // and EngineSettingsFor, which work from this copy.
    Options played = options;
    played.seed = header.value("seed", 0u);
    played.seedGiven = true;
    played.adFill =
        header.value("ads", "ready") == "ready" ? engine::AdFill::Ready : engine::AdFill::Unavailable;
    played.language = header.value("language", "");
    // The developer panel's objects are part of the game that was played; a replay from before the
    // header said keeps the command line's choice.
    played.devTools = header.value("devTools", options.devTools);
    std::optional<GameData> data = LoadGameData(played);
    if (!data) {
        return 2;
    }
    // The session's own save stays where it is: the replay plays on a copy of its values in memory.
    auto memory = std::make_unique<engine::MemoryPreferenceStore>();
    if (!RestoreValues(header.value("start", nlohmann::json::object()), *memory, problem)) {
        std::fprintf(stderr, "mergefront: %s: start: %s\n", options.replayPath.c_str(), problem.c_str());
        return 2;
    }
    // Taken before the store is moved: the move hands over the pointer and leaves the object where
    // it is, so the state hash can still read the values at the end.
    const engine::MemoryPreferenceStore& values = *memory;
    ProfileBinding profile(std::move(memory));
    const bool window = header.value("session", "") == "window";
    // Uses the locales of the recorded session, not those of this machine, or the texts could come
    // out in another language.
    ChooseLanguage(*data, played, header.value("locales", std::vector<std::string>{}));
    engine::EngineSettings settings = EngineSettingsFor(played);
    // A throwaway platform tells the starting size. The real one needs the engine's TextInput, and
    // the engine needs the size first.
    settings.screenSize = ReplayPlatform(*replay).ScreenSize();
    engine::Engine engine(settings);
    engine.AddService(std::move(data->animations));
    ReplayPlatform platform(*replay, &engine::TextInput::Of(engine));
    if (show.window != nullptr) {
        platform.ShowIn(show.window->Platform(), show.speed,
                        [window = show.window](glm::ivec2 pixels) { window->Resize(pixels); });
        show.window->Attach(engine, *data->content);
    }
    AutoplayTally tally;
    if (!window) {
        InstallInMemoryAds(engine, played.adFill);
        engine.AddService<engine::IAnalytics>(tally.CountingAnalytics(nullptr));
    }
    engine::Runner runner(engine, platform);
    // A player's ads as the window had them: house ads on the UI overlay, closed by the recorded taps,
    // and the consent answer the session started with, in a folder of the replay's own.
    const fs::path sdkFolder =
        fs::temp_directory_path() / ("mergefront-replay-" + std::to_string(::getpid()));
    // The process number in the folder's name keeps two replays running at once apart.
    if (window) {
        std::error_code ignored;
        fs::create_directories(sdkFolder, ignored);
        // A null consent writes no file, so the replay starts without an answer, as the session
        // did.
        if (const auto& consent = header.value("consent", nlohmann::json()); consent.is_string()) {
            std::ofstream(sdkFolder / engine::LocalAds::ConsentFileName, std::ios::binary)
                << consent.get<std::string>();
        }
        engine::InstallLocalSdks(
            engine, {sdkFolder, played.adFill,
                     std::make_unique<engine::HouseAdPresenter>(engine, game::GameHouseAdTexts())});
    }
    game::GameScenes::Register(engine, *data->content, data->layout);
    if (show.started) {
        show.started(engine);
    }
    // --frames N stops the replay there, with that frame's state line, which nothing recorded is
    // compared with; --screenshot then keeps the frame's picture.
    const int last = options.frames.has_value()
                         ? static_cast<int>(std::clamp<long>(*options.frames, 0, replay->end))
                         : replay->end;
    const bool capture = show.window != nullptr && !options.screenshotPath.empty();
    int ran = 0;
    // `last` stays within the recording: on a replay of 30 frames, --frames 50 gives 30, and a
    // negative count gives 0 and runs nothing.
    while (ran < last) {
        // The request goes in before the last frame runs, so that this frame is the one captured.
        if (capture && ran == last - 1) {
            show.window->RequestCapture();
        }
        if (runner.RunFrames(1) == 0) {
            break;
        }
        // As in a player's run, the sound comes once the first frames are up.
        if (++ran == 2 && show.window != nullptr) {
            show.window->Opened();
        }
    }
    int status = 0;
    if (capture) {
        std::string reason = "no frame was drawn";
        // When the run stopped early the last frame never came, and the default reason is printed
        // without trying to write.
        if (ran < last || !show.window->WriteCapture(options.screenshotPath, reason)) {
            std::fprintf(stderr, "mergefront: screenshot: %s\n", reason.c_str());
            status = 1;
        }
    }
    // Taken before NotifyQuit, so nothing the game does on quitting can change the state being
    // compared.
    const std::string state = StateLine(GameStateHash(engine, values.Values()));
    engine.NotifyQuit();
    if (show.window != nullptr) {
        // The window belongs to the caller and outlives this engine, so it must let go of it
        // before the function returns.
        show.window->Detach();
    }
    if (window) {
        std::error_code ignored;
        fs::remove_all(sdkFolder, ignored);
    }
    if (out != nullptr) {
        std::fprintf(out, "%s\n", state.c_str());
    }
    // Closing the window once the last recorded frame has run is no failure; the comparison below
    // still takes place.
    if (platform.Closed() && ran < replay->end) {
        std::fprintf(stderr, "mergefront: the window was closed at frame %d of the replay's %d\n", ran,
                     replay->end);
        return 1;
    }
    // A run cut short by --frames has no recorded state to match, and neither has a session that
    // crashed, whose state is empty.
    if (last == replay->end && !replay->state.empty() && replay->state != state) {
        std::fprintf(stderr, "mergefront: the replay ended in %s; the recorded session ended in %s\n",
                     state.c_str(), replay->state.c_str());
        return 1;
    }
    return status;
}

}  // namespace app
