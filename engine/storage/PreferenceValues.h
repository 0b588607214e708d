#pragma once
// The typed values a preference store holds in memory, and which keys changed since they were last saved.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PreferenceValue.h"

namespace engine {

class PreferenceValues {
public:
    using Map = std::map<std::string, PreferenceValue, std::less<>>;
    using KeySet = std::set<std::string, std::less<>>;

    // Each read yields the default when the key is missing or holds a value of another type.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    bool Has(std::string_view key) const;
    std::optional<PreferenceValue> Find(std::string_view key) const;

    // A value equal to the one held is not a change: saves that rewrite a whole board with one unit
    // moved stay one changed key.
    void Set(std::string_view key, PreferenceValue value);
    // Makes the first write of `key` take nothing from the heap (when the key is missing, its entry is
    // made now and kept aside until then); the values stay as they are.
    void Reserve(std::string_view key);
    void Delete(std::string_view key);
    void Clear();
    // A value read back from a save: already stored there, so it is no change.
    void Restore(std::string key, PreferenceValue value);
    // Drops every value without recording a change: what was read turned out unusable.
    void Forget();

    // Every value, ordered by key.
    const Map& All() const { return _values; }

    // Changes are recorded only while tracking is on: a store with nowhere to write keeps none.
    void SetTracking(bool tracking) { _tracking = tracking; }
    // Keys set or deleted since MarkSaved; a key missing from All() is a deletion.
    const KeySet& Changed() const { return _changed; }
    // True when every saved value must go before the changed keys are written.
    bool IsClearPending() const { return _clearPending; }
    bool HasChanges() const { return _clearPending || !_changed.empty(); }
    // Every value becomes a change and every saved one is to go: the next save writes memory as it is,
    // to a file that holds nothing of it.
    void MarkAllChanged();
    void MarkSaved();

private:
    void MarkChanged(const std::string& key);

    Map _values;
    KeySet _changed;
    // Entries made ahead for keys not yet written, and the changed keys' entries kept from the last
    // save for the next changes: a frame that writes keys already known allocates nothing.
    std::vector<Map::node_type> _spareValues;
    std::vector<KeySet::node_type> _spareChanged;
    bool _clearPending = false;
    bool _tracking = false;
};

}  // namespace engine
