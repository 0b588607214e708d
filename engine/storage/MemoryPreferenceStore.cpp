/*
 * Keeps preferences in a PreferenceValues map and nowhere else, so they vanish with the object.
 * Reads, writes and deletes are forwarded to that map, whose change tracking stays off, so no
 * record of changed keys builds up however long the store lives.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return _values.GetInt(key, defaultValue);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return _values.GetFloat(key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _values.GetString(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    _values.Set(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    _values.Set(key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The view is copied into an owned string, so the caller's buffer may go away afterwards.
    _values.Set(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return _values.Has(key);
}

std::optional<PreferenceValue> MemoryPreferenceStore::Find(std::string_view key) const {
    return _values.Find(key);
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    _values.Delete(key);
}

void MemoryPreferenceStore::DeleteAll() {
    _values.Clear();
}

}  // namespace engine
