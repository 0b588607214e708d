#pragma once
// A preference store that lives in memory only: for tests, and the fallback when no file can be used.

#include "engine/storage/ValuesPreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public ValuesPreferenceStore {
public:
    // Nothing to write; counted so tests can tell whether a caller asked for a commit.
    void Commit() override { ++_commitCount; }
    int CommitCount() const { return _commitCount; }

    // Every stored value, ordered by key: lets tests look at exactly what a caller wrote.
    const PreferenceValues::Map& Values() const { return _values.All(); }

private:
    int _commitCount = 0;
};

}  // namespace engine
