// A whole save as the player's disk may hold it: the input becomes prefs.db, either byte for byte (the
// first byte 'R') or as rows of the prefs table, one per line "key<TAB>type<TAB>value", where a value
// starting with 'i' is stored as an integer, 'f' as a real, 'b' as a blob and anything else as text.
// The store opens it, the profile reads every key and the board, and saves: nothing may crash.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/SqlitePreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/profile/User.h"

namespace {

namespace fs = std::filesystem;

void WriteRows(const fs::path& db, const std::string& rows) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(db.c_str(), &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        return;
    }
    sqlite3_exec(raw,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO prefs VALUES(?, ?, ?)", -1, &insert, nullptr);
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, first);
        const std::string type = line.substr(first + 1, second - first - 1);
        const std::string value = line.substr(second + 1);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
        const std::string rest = value.empty() ? value : value.substr(1);
        switch (value.empty() ? 't' : value[0]) {
            case 'i':
                sqlite3_bind_int64(insert, 3, std::strtoll(rest.c_str(), nullptr, 10));
                break;
            case 'f':
                sqlite3_bind_double(insert, 3, std::strtod(rest.c_str(), nullptr));
                break;
            case 'b':
                sqlite3_bind_blob(insert, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog quiet;
    static const fs::path folder = fuzz::ScratchFolder("mergefront-fuzz-save");
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    const fs::path db = folder / engine::SqlitePreferenceStore::FileName;
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input[0] == 'R') {
        std::ofstream(db, std::ios::binary) << input.substr(1);
    } else {
        WriteRows(db, input);
    }

    using game::User;
    engine::SqlitePreferenceStore store(folder);
    User::SetStore(&store);
    User::Init();
    auto board = User::Get();
    for (const auto& [sell, name] : board) {
        if (sell < 0 || sell >= User::SellCount || name.empty()) {
            abort();
        }
    }
    // Every value the game shows or counts with comes out sound.
    if (!(User::Balance() >= 0.0f) || !(User::RangeCost() > 0.0f) || !(User::MeleeCost() > 0.0f) ||
        User::LvlCounter() < 1 || User::GetLevel() < 0 || User::LooseCounter() < 0) {
        abort();
    }
    (void)User::AnalyticsLooseCounter();
    (void)User::IsSoundOn();
    (void)User::IsVibrationOn();
    (void)User::TutorStage();
    (void)User::GetBayaktarUpgradeMatchesCount();
    (void)User::IsOverrideComplete(3);
    (void)User::IsFreeUnitDrop(3);
    User::ClampLevel(45);
    User::Save();
    // What was saved reads back the same.
    User::Init();
    if (User::Get() != board) {
        abort();
    }
    store.Commit();
    User::SetStore(nullptr);
    return 0;
}
