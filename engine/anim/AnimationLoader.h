#pragma once
// Reads animation data (skeletons, clips, controllers, override sets) from JSON into a library.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"

namespace engine {

// One JSON text and the file name its faults are reported under.
struct AnimationSource {
    std::string file;
    std::string text;
};

struct AnimationLoadResult {
    std::unique_ptr<AnimationLibrary> library;  // null when the load failed
    std::string error;                          // "<file>: <json path>: <fault>"
    bool Ok() const { return library != nullptr; }
};

// Every *.json file under the folder (sub-folders included, in path order). Each file holds any of
// the top-level arrays "skeletons", "clips", "controllers" and "overrideSets"; names are unique across
// files and records refer to each other by name. The first fault stops the load: nothing half-loads.
AnimationLoadResult LoadAnimationLibrary(const std::filesystem::path& folder);
AnimationLoadResult ParseAnimationLibrary(const std::vector<AnimationSource>& sources);

}  // namespace engine
