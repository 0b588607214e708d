#pragma once
// The player's preference store: every value held in memory, saved to prefs.db (SQLite, WAL) on Commit.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/PreferenceValues.h"
#include "engine/storage/ValuesPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public ValuesPreferenceStore {
public:
    static constexpr const char* FileName = "prefs.db";
    // The save's version, kept in SQLite's user_version beside the key/value table. An older save is
    // brought up to it at open; a newer one is read and never written.
    static constexpr int SaveVersion = 1;

    // Opens or creates prefs.db in the folder (creating the folder). Never throws: a file that is not a
    // readable store is moved aside and a fresh one started; a file that cannot be written leaves the
    // store working in memory. When what stops it may pass (a full disk) the commits try again to open
    // it and then write everything changed meanwhile; otherwise (a read-only folder, a newer file format)
    // nothing is saved. Each is logged once as an error.
    explicit SqlitePreferenceStore(std::filesystem::path folder);
    // Commits, and says once what could not be saved.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // Writes the changes since the last successful commit in one transaction. A commit that fails for a
    // reason that may pass (a full disk, another process writing) keeps them pending for the next call;
    // one that cannot work (the file became read-only) leaves the store in memory.
    void Commit() override;

    // False while the store lives in memory: the file could not be opened for writing or can no longer
    // be written.
    bool IsPersistent() const { return _db != nullptr; }
    // True while the store lives in memory for a reason that may pass, so commits try to open it again.
    bool IsRetryingOpen() const { return _retryOpen; }
    const std::filesystem::path& FilePath() const { return _path; }
    // Every value held, ordered by key.
    const PreferenceValues::Map& Values() const { return _values.All(); }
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

    // At the start (`retry` false) the file's values are loaded; a retry keeps those in memory, which
    // hold everything the file held. True when the file is open for writing.
    bool Open(bool retry);
    // Open(true), logging when it works.
    bool Reopen();
    OpenResult TryOpen(std::string& error, bool load);
    OpenResult PrepareSchema(std::string& error);
    // Brings a save of `version` up to SaveVersion.
    OpenResult Migrate(int version, std::string& error);
    OpenResult Load(sqlite3* db, std::string& error);
    bool PrepareStatements(std::string& error);
    bool ProbeWrite(std::string& error);
    bool LoadReadOnly();
    bool MoveBrokenFilesAside();
    bool WriteChanges(std::string& error);
    void CloseDatabase();
    // The failure's text, noting whether it may pass (see _failurePasses).
    std::string DescribeFailure(sqlite3* db, int code);
    // What keeps the folder or the file from being written, in a player's words, when it can be told.
    std::string WhatIsWrong() const;
    void ReportUnsaved() const;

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

    // Changes are tracked even while the store lives in memory: a reopened file gets them, and the
    // last commit says how many are lost.
    bool _commitFailing = false;
    // Whether the last failure may pass by itself (a full disk, a busy file) or not (a read-only file).
    bool _failurePasses = false;
    bool _retryOpen = false;
    int _commitsSinceOpenTry = 0;
};

}  // namespace engine
