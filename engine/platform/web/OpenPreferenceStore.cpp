#include "engine/storage/OpenPreferenceStore.h"

#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

// The page keeps no save folder yet: its game lives in memory for as long as the page is open.
std::unique_ptr<IPreferenceStore> OpenPreferenceStore(const std::filesystem::path&) {
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
