/*
 * Holds typed preferences in an ordered map, together with the record of what the next save has to
 * write. While tracking is on, Set and Delete note their key through MarkChanged, and MarkSaved
 * empties that record once a save is done. Map and set nodes are moved between the live containers
 * and the spare lists, which lets repeated writes reuse memory.
 */
#include "engine/storage/PreferenceValues.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T, typename D>
T Read(const PreferenceValues::Map& values, std::string_view key, D defaultValue) {
    auto it = values.find(key);
    if (it == values.end()) {
        return T(defaultValue);
    }
    // No conversion between types: an int 3 read as a float yields the default.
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
        auto spare = std::find_if(_spareValues.begin(), _spareValues.end(),
                                  [key](const Map::node_type& node) { return node.key() == key; });
        if (spare != _spareValues.end()) {
            spare->mapped() = std::move(value);
            // The spare node already carries the key, so linking it in allocates no node. The
            // iterator is taken from the insert because MarkChanged below reads the key through
            // it.
            it = _values.insert(std::move(*spare)).position;
            _spareValues.erase(spare);
        } else {
            it = _values.emplace(std::string(key), std::move(value)).first;
        }
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    if (_tracking) {
        MarkChanged(it->first);
    }
}

void PreferenceValues::Reserve(std::string_view key) {
    if (Has(key) || std::any_of(_spareValues.begin(), _spareValues.end(),
                                [key](const Map::node_type& node) { return node.key() == key; })) {
        return;
    }
    // A node can only be extracted from a container, hence the temporary map. Its placeholder 0
    // stays out of _values, and Set overwrites it before linking the node in.
    Map made;
    made.emplace(std::string(key), PreferenceValue(0));
    _spareValues.push_back(made.extract(made.begin()));
}

void PreferenceValues::MarkChanged(const std::string& key) {
    if (_changed.find(key) != _changed.end()) {
        return;
    }
    if (_spareChanged.empty()) {
        _changed.insert(key);
        return;
    }
    // The same key's entry if it was changed before, else any, rewritten.
    auto spare = std::find_if(_spareChanged.begin(), _spareChanged.end(),
                              [&key](const KeySet::node_type& node) { return node.value() == key; });
    if (spare == _spareChanged.end()) {
        // Taking the last entry means the erase below shifts nothing.
        spare = _spareChanged.end() - 1;
        spare->value() = key;
    }
    _changed.insert(std::move(*spare));
    _spareChanged.erase(spare);
}

void PreferenceValues::Delete(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return;
    }
    // Marked before the erase, since the key passed on lives in the node being erased.
    if (_tracking) {
        MarkChanged(it->first);
    }
    _values.erase(it);
}

void PreferenceValues::Clear() {
    _values.clear();
    // Earlier changes are moot once every saved value is to go; keys set afterwards are recorded
    // anew.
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
    // The entries are kept for the keys the next frames change; as many as were ever changed at once.
    constexpr std::size_t MostKept = 64;
    if (_spareChanged.capacity() < MostKept) {
        _spareChanged.reserve(MostKept);
    }
    // With no spares yet and 100 changed keys, 64 entries are kept and the clear below frees the
    // other 36.
    while (!_changed.empty() && _spareChanged.size() < MostKept) {
        _spareChanged.push_back(_changed.extract(_changed.begin()));
    }
    _changed.clear();
    _clearPending = false;
}

}  // namespace engine
