#pragma once
// The page's preference store: the values in memory, written whole to the browser's localStorage at
// each commit that has changes, and read back when the page opens.

#include <string>

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

namespace engine {

class WebPreferenceStore final : public IPreferenceStore {
public:
    // The localStorage item the save lives in.
    static constexpr const char* StorageKey = "mergefront.save";

    // Reads the save; one that cannot be read is kept aside under StorageKey + ".unreadable" and the
    // game starts afresh.
    WebPreferenceStore();

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    std::optional<PreferenceValue> Find(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void Commit() override;

private:
    PreferenceValues _values;
    // The browser refused the last write (storage full or switched off); said once.
    bool _writeFailed = false;
};

}  // namespace engine
