#pragma once
// Reads and checks the content folders (content/*.json, models/*.json) under an assets folder.

#include <filesystem>

#include "game/content/ContentLoadResult.h"
#include "game/content/ContentValidation.h"

namespace game {

// Loads everything or nothing: the first fault stops the load and is the result's error.
ContentLoadResult LoadContent(const std::filesystem::path& assetsDir);

// Checks every file, going on past a broken one; a file whose records refer to a broken file is
// reported as not checked rather than flooding the report with unknown names.
ContentValidation ValidateContent(const std::filesystem::path& assetsDir);

}  // namespace game
