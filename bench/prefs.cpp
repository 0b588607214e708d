// Cost of the preference store in a frame: a burst of writes with the frame's commit, and the idle commit.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/SqlitePreferenceStore.h"

namespace {

class TempSaveFolder {
public:
    TempSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~TempSaveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("User" + std::to_string(i));
    }
    return keys;
}

// 1,000 writes (ints, floats and saved-board sized strings, a third each) to keys already in the file,
// then the commit that saves them.
void BM_ThousandWritesWithCommit(benchmark::State& state) {
    TempSaveFolder folder;
    engine::SqlitePreferenceStore store(folder.Path());
    if (!store.IsPersistent()) {
        state.SkipWithError("the store could not be opened for writing");
        return;
    }
    const std::vector<std::string> keys = MakeKeys(1000);
    int round = 0;
    auto writeAll = [&] {
        ++round;
        for (size_t i = 0; i < keys.size(); ++i) {
            switch (i % 3) {
                case 0:
                    store.SetInt(keys[i], round + static_cast<int>(i));
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(round) * 0.25f + static_cast<float>(i));
                    break;
                default:
                    store.SetString(keys[i], "{\"sell\":" + std::to_string(i % 15) + ",\"name\":\"VRAPTOR" +
                                                 std::to_string(round % 10) + "\"}");
                    break;
            }
        }
        store.Commit();
    };
    writeAll();
    for (auto _ : state) {
        writeAll();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_ThousandWritesWithCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A typical lobby frame: the profile rewrites a handful of keys, then the frame's commit.
void BM_FewWritesWithCommit(benchmark::State& state) {
    TempSaveFolder folder;
    engine::SqlitePreferenceStore store(folder.Path());
    int round = 0;
    for (auto _ : state) {
        ++round;
        store.SetFloat("Balance", static_cast<float>(round));
        store.SetString("User0", "{\"sell\":3,\"name\":\"VRAPTOR\"}");
        store.SetInt("Lenght", 1);
        store.SetInt("OpenLenght", round % 5);
        store.Commit();
    }
}
BENCHMARK(BM_FewWritesWithCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Most frames change nothing: their commit must cost next to nothing.
void BM_CommitWithNothingChanged(benchmark::State& state) {
    TempSaveFolder folder;
    engine::SqlitePreferenceStore store(folder.Path());
    store.SetInt("Level", 1);
    store.Commit();
    for (auto _ : state) {
        store.Commit();
    }
}
BENCHMARK(BM_CommitWithNothingChanged);

}  // namespace
