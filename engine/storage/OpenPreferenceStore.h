#pragma once
// The store the game uses: prefs.db in the save folder, or memory only when no folder is given.

#include <filesystem>
#include <memory>

#include "engine/storage/IPreferenceStore.h"

namespace engine {

std::unique_ptr<IPreferenceStore> OpenPreferenceStore(const std::filesystem::path& folder);

}  // namespace engine
