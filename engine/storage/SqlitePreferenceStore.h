#pragma once
// The player's preference store: every value held in memory, saved to prefs.db (SQLite, WAL) on Commit.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/PreferenceValues.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* FileName = "prefs.db";

    // Opens or creates prefs.db in the folder (creating the folder). Never throws: a file that is not a
    // readable store is moved aside and a fresh one started; a folder that cannot be written leaves the
    // store working in memory only. Both are logged as errors.
    explicit SqlitePreferenceStore(std::filesystem::path folder);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    std::optional<PreferenceValue> Find(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Writes the changes since the last successful commit in one transaction. A failed commit keeps
    // them pending for the next call.
    void Commit() override;

    // False when the store could not be opened for writing and lives in memory only.
    bool IsPersistent() const { return _db != nullptr; }
    const std::filesystem::path& FilePath() const { return _path; }
    // Where a broken file was moved at open; empty when nothing was moved.
    const std::filesystem::path& BrokenFilePath() const { return _brokenPath; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenResult { Ok, Broken, Unavailable };

    void Open();
    OpenResult TryOpen(std::string& error);
    OpenResult PrepareSchema(std::string& error);
    OpenResult Load(sqlite3* db, std::string& error);
    bool PrepareStatements(std::string& error);
    void LoadReadOnly();
    bool MoveBrokenFilesAside();
    bool WriteChanges(std::string& error);
    void CloseDatabase();

    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::filesystem::path _brokenPath;

    // Declared before the statements so it is closed after them.
    Database _db;
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    Statement _upsert;
    Statement _upsertBatch;
    Statement _delete;
    Statement _deleteAll;

    // Tracks changes only while a file is open to write them to.
    PreferenceValues _values;
    bool _commitFailing = false;
};

}  // namespace engine
