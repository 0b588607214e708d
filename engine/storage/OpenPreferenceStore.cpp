/*
 * An empty path selects the in-memory store; otherwise the SQLite one, which itself falls back to
 * memory when opening fails.
 */
#include "engine/storage/OpenPreferenceStore.h"

#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace engine {

std::unique_ptr<IPreferenceStore> OpenPreferenceStore(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return std::make_unique<MemoryPreferenceStore>();
    }
    return std::make_unique<SqlitePreferenceStore>(folder);
}

}  // namespace engine
