#pragma once
// Recorded sessions: what a replay's header holds (the seed, the build, the content's hash, the saved
// values the session started from), `--replay FILE`, and the replay every player's session leaves in
// its save folder.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/storage/PreferenceValues.h"

namespace engine {
class Engine;
class IPlatform;
class IPreferenceStore;
}  // namespace engine

namespace game {
class GameContent;
}

namespace app {

struct Options;

// The replay a player's session writes in its save folder. A session that never ended (a crash, or a
// game stopped from outside) leaves it to the next start to keep as crash-<time>.replay.jsonl; one that
// stopped making frames keeps it at once as stall-<time>.replay.jsonl.
inline constexpr const char* LastReplayName = "last.replay.jsonl";

// Keeps the session replay `replay` as <kind>-<time>.replay.jsonl beside it (<time> the UTC time it
// was last written, -2, -3, ... added when one of that second is there already); the kept name, or
// none with a warning when it cannot be renamed. An open writer goes on writing to the kept file.
std::optional<std::filesystem::path> KeepReplay(const std::filesystem::path& replay, const char* kind);

// The build this program is: the source's commit when it was configured, and whether it had changes.
std::string BuildId();
// FNV-1a over every file under the folder (their relative paths and bytes, in path order), in hex.
std::string ContentHash(const std::filesystem::path& folder);

// The saved values as a JSON object (ints, floats and texts keep their types when read back).
nlohmann::ordered_json ValuesJson(const engine::PreferenceValues::Map& values);
// Writes a JSON object's values into the store; false, with the key in `error`, for a value of no type.
bool RestoreValues(const nlohmann::json& values, engine::IPreferenceStore& store, std::string& error);

// The first line of a replay of the game `engine` starts now, on `values`.
nlohmann::ordered_json ReplayHeader(const Options& options, engine::Engine& engine,
                                    const engine::PreferenceValues::Map& values);

// The ads of a game played in memory: videos complete at once, consent is never written.
void InstallInMemoryAds(engine::Engine& engine, engine::AdFill fill);

// The first line of a player's session in the window: besides ReplayHeader's, the system's languages
// and the ad consent answer it started with, so the replay plays the same ads and texts.
nlohmann::ordered_json WindowSessionHeader(const Options& options, engine::Engine& engine,
                                           const engine::PreferenceValues::Map& values,
                                           const std::vector<std::string>& locales);

// A new session's replay in the save folder. The replay left by a session that did not end is kept
// first as crash-<time>.replay.jsonl. None, with a warning, when the folder takes no file.
std::FILE* OpenSessionReplay(const std::filesystem::path& saveFolder);

// A window a replay is shown in: the desktop program's window, renderer and sound.
class IReplayWindow {
public:
    virtual ~IReplayWindow() = default;
    virtual engine::IPlatform& Platform() = 0;
    // Makes the window show `pixels`, the screen size the session had then.
    virtual void Resize(glm::ivec2 pixels) = 0;
    // The replay's engine is up: whatever draws it comes now. Detach comes before the engine goes.
    virtual void Attach(engine::Engine& engine, const game::GameContent& content) = 0;
    // The first frames are up: the sound.
    virtual void Opened() = 0;
    // The next frame drawn is kept, to be written as a PNG after it; false, with the reason, when
    // there is none to write.
    virtual void RequestCapture() = 0;
    virtual bool WriteCapture(const std::string& path, std::string& reason) = 0;
    virtual void Detach() = 0;
};

// What a replay may have besides its file.
struct ReplayShow {
    IReplayWindow* window = nullptr;  // none: headless, as fast as it goes
    float speed = 1.0f;               // in the window: recorded seconds per second of the clock
    // Called once the replayed game is set up, before its first frame: a test adds its own systems
    // here, as it did to the session it recorded.
    std::function<void(engine::Engine&)> started;
};

// `mergefront --replay FILE`: plays the recorded session on a save in memory (headless, or in a
// window at its recorded pace) and prints its final state line; with --frames N it stops after frame
// N (in the window writing --screenshot's PNG of it). 2 when the replay cannot be read or comes from
// another build or other game data; 1 when it ends in another state than the recording did, its
// window was closed before the end, or the screenshot could not be written.
int RunReplay(const Options& options, std::FILE* out = stdout, const ReplayShow& show = {});

}  // namespace app
