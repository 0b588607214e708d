#pragma once
// Reads the game's sound files: RIFF WAVE with PCM samples (8, 16, 24 or 32 bits) or 32-bit floats,
// any number of channels, taken down to mono samples at the file's own rate.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The file as a clip of that name; none with the reason (naming the file) when it is no WAV we read.
std::optional<AudioClip> ReadWavClip(const std::filesystem::path& path, std::string name, std::string* error);

// Reads every "<name>.wav" in the folder, in name order, as a clip called <name>; files that are no
// WAV are skipped with a warning.
std::vector<AudioClip> LoadWavClips(const std::string& folder);

}  // namespace engine
