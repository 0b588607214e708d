#include "engine/storage/OpenPreferenceStore.h"

#include "engine/platform/web/WebPreferenceStore.h"

namespace engine {

// The page has no save folder: one save a browser profile, in its storage.
std::unique_ptr<IPreferenceStore> OpenPreferenceStore(const std::filesystem::path&) {
    return std::make_unique<WebPreferenceStore>();
}

}  // namespace engine
