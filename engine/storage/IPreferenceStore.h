#pragma once
// The key-value preference store the profile reads and writes: int, float and string values by key.

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/PreferenceValue.h"

namespace engine {

enum class PreferenceType { Int, Float, String };

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    // Each read yields the default when the key is missing or holds a value of another type.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // Writes land in memory at once; Commit makes them durable.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Readies the key's first write so that it takes nothing from the heap, for a write in a moment that
    // must not allocate; the values stay as they are. A store may have nothing to ready.
    virtual void ReserveKey(std::string_view /*key*/) {}

    virtual bool HasKey(std::string_view key) const = 0;
    // The value under the key whatever its type, so a reader can tell a value of another type from a
    // missing one; none when the key is missing.
    virtual std::optional<PreferenceValue> Find(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every change since the last commit in one transaction; a no-op when nothing changed.
    virtual void Commit() = 0;
};

}  // namespace engine
