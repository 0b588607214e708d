#pragma once
// A preference store that lives in memory only: for tests, and the fallback when no file can be used.

#include <string>

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

namespace engine {

class MemoryPreferenceStore final : public IPreferenceStore {
public:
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

    // Nothing to write; counted so tests can tell whether a caller asked for a commit.
    void Commit() override { ++_commitCount; }
    int CommitCount() const { return _commitCount; }

    // Every stored value, ordered by key: lets tests look at exactly what a caller wrote.
    const PreferenceValues::Map& Values() const { return _values.All(); }

private:
    // Nothing is ever saved, so no changes are tracked.
    PreferenceValues _values;
    int _commitCount = 0;
};

}  // namespace engine
