#pragma once
// A preference store whose values live in memory: reads and writes go to them at once, and each kind of
// store decides what a commit does with them (nothing, the browser's storage, ...).

#include <string>

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

namespace engine {

class ValuesPreferenceStore : public IPreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void ReserveKey(std::string_view key) override { _values.Reserve(key); }
    bool HasKey(std::string_view key) const override;
    std::optional<PreferenceValue> Find(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

protected:
    PreferenceValues _values;
};

}  // namespace engine
