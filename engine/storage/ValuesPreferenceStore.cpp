/*
 * Passes every call straight to the _values member, so a write shows in the next read; nothing
 * here saves or commits, and derived stores can reach the same _values to do so.
 */
#include "engine/storage/ValuesPreferenceStore.h"

namespace engine {

// The default goes along with the key, so what a missing key yields is settled in _values, not
// here.
int ValuesPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return _values.GetInt(key, defaultValue);
}

float ValuesPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return _values.GetFloat(key, defaultValue);
}

std::string ValuesPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _values.GetString(key, defaultValue);
}

void ValuesPreferenceStore::SetInt(std::string_view key, int value) {
    _values.Set(key, value);
}

void ValuesPreferenceStore::SetFloat(std::string_view key, float value) {
    _values.Set(key, value);
}

void ValuesPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Makes a string of its own from the view, so the caller's buffer may be changed or freed
    // after the call.
    _values.Set(key, std::string(value));
}

bool ValuesPreferenceStore::HasKey(std::string_view key) const {
    return _values.Has(key);
}

std::optional<PreferenceValue> ValuesPreferenceStore::Find(std::string_view key) const {
    return _values.Find(key);
}

void ValuesPreferenceStore::DeleteKey(std::string_view key) {
    _values.Delete(key);
}

void ValuesPreferenceStore::DeleteAll() {
    _values.Clear();
}

}  // namespace engine
