#pragma once
// Reading a data file as JSON without letting anything in it crash the reader: a path that is not a
// regular file, an oversized file, numbers beyond double, nesting too deep to walk, or broken text all
// come back as one message.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Larger data files are refused: nothing the game ships comes near, and reading one would stall.
inline constexpr std::size_t MaxJsonFileBytes = 16u << 20;
// Deeper nesting is refused: walking and printing values recurses once per level.
inline constexpr int MaxJsonDepth = 64;

// The whole file as bytes; false with *error set ("is a directory", "cannot be opened", ...).
bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& error);

// Parses the text; false with *error set to "line L, column C: invalid JSON: <what>" (or the
// reason the text is refused).
bool ParseJsonText(std::string_view text, nlohmann::json& json, std::string& error);

// ReadTextFile, then ParseJsonText.
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& json, std::string& error);

}  // namespace engine
