#include "engine/storage/PreferenceValues.h"

namespace engine {

namespace {

template <typename T, typename D>
T Read(const PreferenceValues::Map& values, std::string_view key, D defaultValue) {
    auto it = values.find(key);
    if (it == values.end()) {
        return T(defaultValue);
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return T(defaultValue);
}

}  // namespace

int PreferenceValues::GetInt(std::string_view key, int defaultValue) const {
    return Read<int>(_values, key, defaultValue);
}

float PreferenceValues::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(_values, key, defaultValue);
}

std::string PreferenceValues::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(_values, key, defaultValue);
}

bool PreferenceValues::Has(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::optional<PreferenceValue> PreferenceValues::Find(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    return it->second;
}

void PreferenceValues::Set(std::string_view key, PreferenceValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), std::move(value)).first;
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    if (_tracking) {
        _changed.insert(it->first);
    }
}

void PreferenceValues::Delete(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return;
    }
    if (_tracking) {
        _changed.insert(it->first);
    }
    _values.erase(it);
}

void PreferenceValues::Clear() {
    _values.clear();
    _changed.clear();
    _clearPending = _tracking;
}

void PreferenceValues::Restore(std::string key, PreferenceValue value) {
    _values.insert_or_assign(std::move(key), std::move(value));
}

void PreferenceValues::Forget() {
    _values.clear();
}

void PreferenceValues::MarkAllChanged() {
    _changed.clear();
    for (const auto& entry : _values) {
        _changed.insert(entry.first);
    }
    _clearPending = true;
}

void PreferenceValues::MarkSaved() {
    _changed.clear();
    _clearPending = false;
}

}  // namespace engine
