#include "engine/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* TypeNames[] = {"int", "float", "string"};

// Rows written by one statement when a commit has many changes.
constexpr int BatchRows = 64;
constexpr const char* UpsertConflict =
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// The steps that bring a save up to this game's version (SQLite's user_version; a save from before
// versions were kept reads 0). A step may add what a new version stores, but never renames, retypes or
// deletes a stored key: every value an older game wrote stays where that game, and this one, reads it.
struct SaveMigration {
    int to;           // the version the step leads to
    const char* sql;  // statements ending in "; ", run inside the migration's transaction
};
constexpr SaveMigration SaveMigrations[] = {
    // The first numbered version: the table and its keys as they always were; only the number is new.
    {1, ""},
};
static_assert(SaveMigrations[std::size(SaveMigrations) - 1].to == SqlitePreferenceStore::SaveVersion);

// Bounds of the write-ahead log (see PrepareSchema).
constexpr int WalCheckpointPages = 128;
constexpr int WalSizeLimitBytes = 256 * 1024;

// How long a commit waits for another process (a second copy of the game, the sqlite3 tool) holding
// the file before it gives up and retries on the next commit; short, since a frame waits with it.
constexpr int BusyTimeoutMs = 20;

// While the file cannot be opened for a reason that may pass, every this many commits try again (about a
// second of frames): opening costs more than a commit, and a disk does not empty every frame.
constexpr int OpenRetryCommits = 60;

// How many of the unsaved keys the message at the end names.
constexpr size_t NamedUnsavedKeys = 5;

constexpr const char* RetriedNote = "progress is kept in memory and saving is retried";
constexpr const char* MemoryOnlyNote = "progress is kept in memory only and will not be saved";

bool IsBrokenFileCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A full disk, a file another process holds, a failed read or write: what may pass while the game runs.
// A read-only file or folder, a journal file that cannot be made, a file format this SQLite cannot
// write: what will not.
bool FailurePasses(int code, int systemErrno) {
    const bool noRoom = systemErrno == ENOSPC || systemErrno == EDQUOT;
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
            return true;
        case SQLITE_IOERR:
            return systemErrno != EROFS && systemErrno != EACCES && systemErrno != EPERM &&
                   systemErrno != EISDIR;
        case SQLITE_CANTOPEN:
            return noRoom;
        default:
            return false;
    }
}

std::string Timestamp() {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[32];
    strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

// A file: URI for the path, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    std::string uri = "file:";
    for (char c : (absolute.empty() ? path : absolute).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

// A stored row turned back into a value, or none when its type tag and its value disagree.
std::optional<PreferenceValue> DecodeRow(std::string_view type, sqlite3_stmt* row) {
    int storage = sqlite3_column_type(row, 2);
    if (type == "int") {
        if (storage != SQLITE_INTEGER) {
            return std::nullopt;
        }
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return PreferenceValue(static_cast<int>(value));
    }
    if (type == "float") {
        // Someone editing the file by hand may well type 3 for 3.0.
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            return std::nullopt;
        }
        double value = sqlite3_column_double(row, 2);
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
            return std::nullopt;
        }
        return PreferenceValue(static_cast<float>(value));
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) {
            return std::nullopt;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        if (text == nullptr) {
            return std::nullopt;
        }
        return PreferenceValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
    }
    return std::nullopt;
}

}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path folder)
    : _folder(std::move(folder)), _path(_folder / FileName) {
    _values.SetTracking(true);
    Open(false);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The last chance: the disk may have room again since the last try.
    if (_retryOpen && _values.HasChanges()) {
        Reopen();
    }
    Commit();
    ReportUnsaved();
    CloseDatabase();
}

bool SqlitePreferenceStore::Open(bool retry) {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        _retryOpen = error == std::errc::no_space_on_device || error.value() == EDQUOT;
        if (!retry) {
            Log::Error("Preferences: cannot create the save folder " + _folder.string() + " (" +
                       error.message() + "); " + (_retryOpen ? RetriedNote : MemoryOnlyNote));
        }
        return false;
    }

    // A save that was there but cannot be read is never mixed with a fresh game by a later write.
    const bool hadSave = std::filesystem::file_size(_path, error) > 0 && !error;
    std::string message;
    OpenResult result = TryOpen(message, !retry);
    if (result == OpenResult::Broken) {
        CloseDatabase();
        if (retry) {
            // What memory holds goes whole into the fresh file.
            _values.MarkAllChanged();
        } else {
            _values.Forget();
        }
        if (!MoveBrokenFilesAside()) {
            Log::Error("Preferences: " + _path.string() + " is not a readable store (" + message +
                       ") and cannot be moved aside; " + MemoryOnlyNote);
            _retryOpen = false;
            return false;
        }
        Log::Error("Preferences: " + _path.string() + " is not a readable store (" + message +
                   "); moved it to " + _brokenPath.string() + " and started a fresh store");
        result = TryOpen(message, !retry);
    }
    if (result == OpenResult::Ok) {
        _retryOpen = false;
        return true;
    }
    CloseDatabase();
    if (retry) {
        _retryOpen = _failurePasses;
        if (!_retryOpen) {
            Log::Error("Preferences: cannot open " + _path.string() + " for writing (" + message + ")" +
                       WhatIsWrong() + "; " + MemoryOnlyNote);
        }
        return false;
    }
    const bool passes = _failurePasses;
    const bool loaded = LoadReadOnly();
    _retryOpen = passes && (loaded || !hadSave);
    Log::Error("Preferences: cannot open " + _path.string() + " for writing (" + message + ")" +
               (_retryOpen ? std::string() : WhatIsWrong()) + "; " +
               (_retryOpen ? RetriedNote : MemoryOnlyNote));
    if (!loaded) {
        Log::Error("Preferences: cannot read " + _path.string() + "; starting with no saved progress");
    }
    return false;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& error, bool load) {
    _failurePasses = false;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _db.reset(raw);
    if (code != SQLITE_OK) {
        error = DescribeFailure(_db.get(), code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(_db.get(), 1);
    sqlite3_busy_timeout(_db.get(), BusyTimeoutMs);

    OpenResult result = PrepareSchema(error);
    if (result != OpenResult::Ok) {
        return result;
    }
    if (load && (result = Load(_db.get(), error)) != OpenResult::Ok) {
        return result;
    }
    return PrepareStatements(error) && ProbeWrite(error) ? OpenResult::Ok : OpenResult::Unavailable;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::PrepareSchema(std::string& error) {
    sqlite3* db = _db.get();
    // Runs a statement to its end, handing each row to the reader; the result tells what the failure means.
    auto run = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) -> OpenResult {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        Statement statement(raw);
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(statement.get());
            if (code == SQLITE_ROW && onRow) {
                onRow(statement.get());
            }
            if (code == SQLITE_DONE) {
                return OpenResult::Ok;
            }
        }
        error = DescribeFailure(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    };

    std::string check;
    OpenResult result = run("PRAGMA quick_check", [&](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        if (check.empty()) {
            check = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
    });
    if (result != OpenResult::Ok) {
        return result;
    }
    if (check != "ok") {
        error = "integrity check failed: " + check;
        return OpenResult::Broken;
    }

    // A save of a newer game may hold what this one cannot keep up to date: it is read, never written.
    int version = 0;
    result = run("PRAGMA user_version", [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
    if (result != OpenResult::Ok) {
        return result;
    }
    if (version > SaveVersion) {
        error = "the save was made by a newer version of the game (save version " + std::to_string(version) +
                ", this game knows up to " + std::to_string(SaveVersion) +
                "), which this game reads but does not write";
        _failurePasses = false;
        return OpenResult::Unavailable;
    }

    int tableCount = 0;
    bool hasPrefs = false;
    result = run("SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* row) {
        ++tableCount;
        const unsigned char* name = sqlite3_column_text(row, 0);
        hasPrefs =
            hasPrefs || (name != nullptr && std::string_view(reinterpret_cast<const char*>(name)) == "prefs");
    });
    if (result != OpenResult::Ok) {
        return result;
    }
    if (!hasPrefs && tableCount > 0) {
        error = "the database has no prefs table";
        return OpenResult::Broken;
    }
    bool rebuild = false;
    std::string extraColumns;
    if (hasPrefs) {
        // The table must hold what this game writes: key (the primary key), type and value. Columns
        // added by someone else are harmless and stay, unless a row cannot be written without them.
        std::set<std::string> ours;
        bool keyIsPrimary = false;
        bool otherPrimary = false;
        result = run("PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
            const unsigned char* text = sqlite3_column_text(row, 1);
            const std::string name = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            const bool primary = sqlite3_column_int(row, 5) > 0;
            if (name == "key" || name == "type" || name == "value") {
                ours.insert(name);
                keyIsPrimary = keyIsPrimary || (name == "key" && primary);
                otherPrimary = otherPrimary || (name != "key" && primary);
                return;
            }
            otherPrimary = otherPrimary || primary;
            const bool required =
                sqlite3_column_int(row, 3) != 0 && sqlite3_column_type(row, 4) == SQLITE_NULL;
            if (required) {
                rebuild = true;
                extraColumns += (extraColumns.empty() ? "" : ", ") + name;
            }
        });
        if (result != OpenResult::Ok) {
            return result;
        }
        if (ours.size() != 3 || !keyIsPrimary || otherPrimary) {
            error = "the prefs table does not have the columns key (primary key), type, value";
            return OpenResult::Broken;
        }
    }

    // A new store gets small pages: the whole save is a few kilobytes, and every commit writes each page
    // it touches to the log, so a commit of the balance costs one small page instead of a large one.
    if (tableCount == 0 && (result = run("PRAGMA page_size=1024", nullptr)) != OpenResult::Ok) {
        return result;
    }

    // Only a file known to be ours is switched to WAL: a broken one is moved aside exactly as it was found.
    std::string journalMode;
    result = run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        journalMode = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    });
    if (result != OpenResult::Ok) {
        return result;
    }
    if (journalMode != "wal") {
        error = "journal mode stays '" + journalMode + "', the folder may not be writable";
        return OpenResult::Unavailable;
    }
    // In WAL mode NORMAL loses no committed frame when the game is killed; only a power cut can drop
    // the last few commits, and even then the file stays consistent.
    if ((result = run("PRAGMA synchronous=NORMAL", nullptr)) != OpenResult::Ok) {
        return result;
    }
    // A battle commits nearly every frame. The log is copied into the store every WalCheckpointPages
    // pages and cut back to WalSizeLimitBytes once copied, so it never holds more than a few hundred
    // kilobytes of a nearly full disk.
    const std::string bounds = "PRAGMA wal_autocheckpoint=" + std::to_string(WalCheckpointPages) +
                               "; PRAGMA journal_size_limit=" + std::to_string(WalSizeLimitBytes);
    if (sqlite3_exec(db, bounds.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = DescribeFailure(db, sqlite3_extended_errcode(db));
        return OpenResult::Unavailable;
    }

    constexpr const char* CreatePrefs =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID";
    if (!hasPrefs) {
        result = run(CreatePrefs, nullptr);
        // The new table's pages go into the store file at once: a first copy of the log that had to
        // grow the file could not happen on a disk the log itself has filled.
        if (result == OpenResult::Ok) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        return result == OpenResult::Ok ? Migrate(version, error) : result;
    }
    if (rebuild) {
        // Every row is kept; only the columns no write of ours could fill are left behind.
        const std::string sql =
            std::string("BEGIN IMMEDIATE; ALTER TABLE prefs RENAME TO prefs_before_rebuild; ") + CreatePrefs +
            "; INSERT OR IGNORE INTO prefs SELECT key, type, value FROM prefs_before_rebuild "
            "WHERE key IS NOT NULL AND type IS NOT NULL AND value IS NOT NULL; "
            "DROP TABLE prefs_before_rebuild; COMMIT";
        char* message = nullptr;
        int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            error = std::string(message != nullptr ? message : sqlite3_errstr(code)) + " (code " +
                    std::to_string(code) + ")";
            sqlite3_free(message);
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
        }
        Log::Warning(
            "Preferences: " + _path.string() + ": the prefs table had the column(s) " + extraColumns +
            ", which every write would have to fill; rebuilt it with key, type and value, every row kept");
    }
    return Migrate(version, error);
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Migrate(int version, std::string& error) {
    if (version >= SaveVersion) {
        return OpenResult::Ok;
    }
    // Every step from the save's version up, and the new number, in one transaction: a save is never
    // left between two versions.
    std::string sql = "BEGIN IMMEDIATE; ";
    for (const SaveMigration& step : SaveMigrations) {
        if (step.to > version) {
            sql += step.sql;
        }
    }
    sql += "PRAGMA user_version=" + std::to_string(SaveVersion) + "; COMMIT";
    sqlite3* db = _db.get();
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db);
        error = DescribeFailure(db, code);
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Load(sqlite3* db, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
    Statement select(raw);
    int skipped = 0;
    std::string firstSkipped;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(select.get());
        if (code != SQLITE_ROW) {
            break;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        std::optional<PreferenceValue> value;
        if (keyText != nullptr && typeText != nullptr) {
            value = DecodeRow(typeText, select.get());
        }
        if (!value) {
            if (skipped++ == 0) {
                firstSkipped = keyText != nullptr ? keyText : "(null)";
            }
            continue;
        }
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        _values.Restore(std::move(key), std::move(*value));
    }
    if (code != SQLITE_DONE) {
        error = DescribeFailure(db, code);
        _values.Forget();
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    if (skipped > 0) {
        // The rows stay in the file untouched; a later write of the same key replaces them.
        Log::Error("Preferences: " + _path.string() + ": skipped " + std::to_string(skipped) +
                   " row(s) whose type is unknown or whose value does not fit its type (first key: \"" +
                   firstSkipped + "\")");
    }
    return OpenResult::Ok;
}

bool SqlitePreferenceStore::PrepareStatements(std::string& error) {
    struct Entry {
        Statement* statement;
        const char* sql;
    };
    std::string batch = "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)";
    for (int row = 1; row < BatchRows; ++row) {
        batch += ", (?, ?, ?)";
    }
    batch += UpsertConflict;
    const std::string single =
        std::string("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)") + UpsertConflict;
    const Entry entries[] = {
        {&_begin, "BEGIN IMMEDIATE"},       {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},           {&_upsert, single.c_str()},
        {&_upsertBatch, batch.c_str()},     {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const Entry& entry : entries) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(_db.get(), entry.sql, -1, &raw, nullptr);
        entry.statement->reset(raw);
        if (code != SQLITE_OK) {
            error = DescribeFailure(_db.get(), code);
            return false;
        }
    }
    return true;
}

bool SqlitePreferenceStore::Reopen() {
    if (!Open(true)) {
        return false;
    }
    Log::Info("Preferences: " + _path.string() + " can be written again; saving the progress kept in memory");
    return true;
}

bool SqlitePreferenceStore::ProbeWrite(std::string& error) {
    // A file that opens and reads but takes no write (a newer file format, a shared-memory file that
    // cannot be made) is told at the start, not by the first commit. Only a statement that would change
    // the table finds out; it is rolled back, and in the log nothing of it ever reaches the disk.
    auto step = [&](sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) {
            error = DescribeFailure(_db.get(), code);
            return false;
        }
        return true;
    };
    if (!step(_begin.get())) {
        return false;
    }
    sqlite3_bind_text(_delete.get(), 1, "", 0, SQLITE_STATIC);
    const bool writable = step(_delete.get());
    sqlite3_clear_bindings(_delete.get());
    sqlite3_step(_rollback.get());
    sqlite3_reset(_rollback.get());
    return writable;
}

bool SqlitePreferenceStore::LoadReadOnly() {
    // The folder may be read-only while the save in it is fine: keep playing with what it holds.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(_path, ignored)) {
        return true;
    }
    auto tryLoad = [&](const std::string& name, int flags) {
        sqlite3* raw = nullptr;
        int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        Database db(raw);
        std::string error;
        if (code == SQLITE_OK && Load(db.get(), error) == OpenResult::Ok) {
            return true;
        }
        _values.Forget();
        // A store whose creation stopped before its table was made holds no save.
        int tables = -1;
        if (code == SQLITE_OK) {
            sqlite3_exec(
                db.get(), "SELECT count(*) FROM sqlite_master",
                [](void* out, int, char** row, char**) {
                    *static_cast<int*>(out) = row[0] != nullptr ? std::atoi(row[0]) : -1;
                    return 0;
                },
                &tables, nullptr);
        }
        return tables == 0;
    };
    // A WAL file cannot be read without its shared-memory file, which a read-only folder cannot hold;
    // nobody can write there either, so reading it as immutable is safe.
    return tryLoad(_path.string(), SQLITE_OPEN_READONLY) ||
           tryLoad(FileUri(_path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool SqlitePreferenceStore::MoveBrokenFilesAside() {
    std::string base = _path.string() + ".broken-" + Timestamp();
    std::filesystem::path target = base;
    std::error_code error;
    for (int attempt = 1; std::filesystem::exists(target, error); ++attempt) {
        target = base + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(_path, target, error);
    if (error) {
        return false;
    }
    _brokenPath = target;
    // The journal files belong with the broken file; left behind, they would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = _path.string() + suffix;
        if (std::filesystem::exists(side, error)) {
            std::filesystem::rename(side, target.string() + suffix, error);
            if (error) {
                std::filesystem::remove(side, error);
            }
        }
    }
    return true;
}

void SqlitePreferenceStore::CloseDatabase() {
    _begin.reset();
    _commit.reset();
    _rollback.reset();
    _upsert.reset();
    _upsertBatch.reset();
    _delete.reset();
    _deleteAll.reset();
    _db.reset();
}

void SqlitePreferenceStore::Commit() {
    if (!_values.HasChanges()) {
        return;
    }
    if (!_db) {
        if (!_retryOpen || ++_commitsSinceOpenTry < OpenRetryCommits) {
            return;
        }
        _commitsSinceOpenTry = 0;
        if (!Reopen()) {
            return;
        }
    }
    std::string error;
    if (!WriteChanges(error)) {
        const int failure = sqlite3_extended_errcode(_db.get());
        sqlite3_reset(_rollback.get());
        if (!sqlite3_get_autocommit(_db.get())) {
            sqlite3_step(_rollback.get());
            sqlite3_reset(_rollback.get());
        }
        // A full disk: what the log holds past the last good commit is copied into the store and the
        // log cut to nothing, which gives its space back for the next try.
        if ((failure & 0xff) == SQLITE_FULL || (failure & 0xff) == SQLITE_IOERR) {
            sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        if (!_failurePasses) {
            // Retrying every frame could not help: say so once and play on in memory.
            Log::Error("Preferences: cannot save to " + _path.string() + " (" + error + ")" + WhatIsWrong() +
                       "; " + MemoryOnlyNote);
            CloseDatabase();
            _commitFailing = false;
            return;
        }
        // Once per run of failures, not once per frame.
        if (!_commitFailing) {
            Log::Error("Preferences: cannot save to " + _path.string() + " (" + error +
                       "); changes are kept and saving is retried");
            _commitFailing = true;
        }
        return;
    }
    if (_commitFailing) {
        Log::Info("Preferences: saving to " + _path.string() + " works again");
        _commitFailing = false;
    }
    _values.MarkSaved();
}

bool SqlitePreferenceStore::WriteChanges(std::string& error) {
    sqlite3* db = _db.get();
    auto step = [&](sqlite3_stmt* statement) {
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            error = DescribeFailure(db, code);
            return false;
        }
        return true;
    };
    // Binds one row (key, type, value) at the statement's parameters first, first + 1 and first + 2.
    auto bindRow = [](sqlite3_stmt* statement, int first, const std::string& key,
                      const PreferenceValue& value) {
        sqlite3_bind_text(statement, first, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, first + 1, TypeNames[value.index()], -1, SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, first + 2, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            // Every float is exactly a double, so the REAL reads back as the very same float.
            sqlite3_bind_double(statement, first + 2, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(statement, first + 2, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
    };

    if (!step(_begin.get())) {
        return false;
    }
    if (_values.IsClearPending() && !step(_deleteAll.get())) {
        return false;
    }
    std::vector<std::pair<const std::string*, const PreferenceValue*>> rows;
    const PreferenceValues::Map& values = _values.All();
    rows.reserve(_values.Changed().size());
    for (const std::string& key : _values.Changed()) {
        auto it = values.find(key);
        const float* real = it != values.end() ? std::get_if<float>(&it->second) : nullptr;
        if (real != nullptr && std::isnan(*real)) {
            // SQLite keeps no NaN (it would become NULL and fail the whole commit): the key is dropped
            // from the file, so the next launch reads the default instead of garbage.
            Log::Warning("Preferences: \"" + key + "\" holds NaN and is not saved");
            it = values.end();
        }
        if (it != values.end()) {
            rows.emplace_back(&it->first, &it->second);
            continue;
        }
        sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (!step(_delete.get())) {
            return false;
        }
    }
    // Many rows per statement: a burst of writes costs a fraction of one statement per row.
    size_t next = 0;
    for (; next + BatchRows <= rows.size(); next += BatchRows) {
        for (int row = 0; row < BatchRows; ++row) {
            bindRow(_upsertBatch.get(), 3 * row + 1, *rows[next + row].first, *rows[next + row].second);
        }
        if (!step(_upsertBatch.get())) {
            return false;
        }
    }
    for (; next < rows.size(); ++next) {
        bindRow(_upsert.get(), 1, *rows[next].first, *rows[next].second);
        if (!step(_upsert.get())) {
            return false;
        }
    }
    return step(_commit.get());
}

std::string SqlitePreferenceStore::DescribeFailure(sqlite3* db, int code) {
    _failurePasses = FailurePasses(code, db != nullptr ? sqlite3_system_errno(db) : 0);
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

std::string SqlitePreferenceStore::WhatIsWrong() const {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = _path.string() + suffix;
        if (fs::exists(fs::symlink_status(side, error)) && !fs::is_regular_file(side, error)) {
            return ": " + side.filename().string() + ", where SQLite keeps its journal, is not a file";
        }
    }
    struct statvfs volume {};
    if (statvfs(_folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return ": the save folder is on a read-only file system";
    }
    if (access(_folder.c_str(), W_OK) != 0) {
        return ": the save folder is read-only";
    }
    if (fs::exists(_path, error) && access(_path.c_str(), W_OK) != 0) {
        return ": the file is read-only";
    }
    // Bytes 18 and 19 of the header: the file format versions that may write and read the file.
    char header[20] = {};
    std::ifstream file(_path, std::ios::binary);
    if (file.read(header, sizeof(header)) && static_cast<unsigned char>(header[18]) > 2) {
        return ": the file was written in a newer SQLite file format, which this game can read but not write";
    }
    return {};
}

void SqlitePreferenceStore::ReportUnsaved() const {
    if (!_values.HasChanges()) {
        return;
    }
    const PreferenceValues::KeySet& keys = _values.Changed();
    std::string named;
    size_t count = 0;
    for (const std::string& key : keys) {
        if (count++ == NamedUnsavedKeys) {
            named += ", ...";
            break;
        }
        named += (named.empty() ? "\"" : ", \"") + key + "\"";
    }
    std::string what = std::to_string(keys.size()) + " changed value(s)";
    if (_values.IsClearPending()) {
        what = "the reset of every saved value" + (keys.empty() ? std::string() : " and " + what);
    }
    Log::Error("Preferences: " + what + (named.empty() ? "" : " (" + named + ")") +
               " could not be saved to " + _path.string() + ": the progress they hold is lost");
}

}  // namespace engine
