#pragma once
// Recorded sessions: what a replay's header holds (the seed, the build, the content's hash, the saved
// values the session started from), `--replay FILE`, and the replay every player's session leaves in
// its save folder.

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/sdk/LocalAds.h"
#include "engine/storage/PreferenceValues.h"

namespace engine {
class Engine;
class IPreferenceStore;
}  // namespace engine

namespace app {

struct Options;

// The replay a player's session writes in its save folder, and the name it keeps when the session that
// wrote it never ended (a crash, or a game stopped from outside after it hung).
inline constexpr const char* LastReplayName = "last.replay.jsonl";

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

// `mergefront --replay FILE`: plays the recorded session headless on a save in memory and prints its
// final state line. 2 when the replay cannot be read or comes from another build or other game data;
// 1 when it ends in another state than the recording did.
int RunReplay(const Options& options, std::FILE* out = stdout);

}  // namespace app
