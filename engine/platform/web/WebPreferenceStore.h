#pragma once
// The page's preference store: the values in memory, written whole to the browser's localStorage at
// each commit that has changes, and read back when the page opens.

#include "engine/storage/ValuesPreferenceStore.h"

namespace engine {

class WebPreferenceStore final : public ValuesPreferenceStore {
public:
    // The localStorage item the save lives in.
    static constexpr const char* StorageKey = "mergefront.save";

    // Reads the save; one that cannot be read is kept aside under StorageKey + ".unreadable" and the
    // game starts afresh.
    WebPreferenceStore();

    void Commit() override;

private:
    // The browser refused the last write (storage full or switched off); said once.
    bool _writeFailed = false;
};

}  // namespace engine
