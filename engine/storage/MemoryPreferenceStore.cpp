#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

namespace {

template <typename T, typename Map, typename D>
T Read(const Map& values, std::string_view key, D defaultValue) {
    auto it = values.find(key);
    if (it == values.end()) {
        return T(defaultValue);
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return T(defaultValue);
}

template <typename Map>
void Write(Map& values, std::string_view key, PreferenceValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Read<int>(_values, key, defaultValue);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(_values, key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(_values, key, defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Write(_values, key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    Write(_values, key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(_values, key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::optional<PreferenceValue> MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
    }
}

void MemoryPreferenceStore::DeleteAll() {
    _values.clear();
}

}  // namespace engine
