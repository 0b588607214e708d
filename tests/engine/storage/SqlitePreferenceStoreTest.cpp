// The SQLite store: what reaches prefs.db and when, and how it copes with files it cannot use.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/OpenPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, so results can be compared as whole files. A file that does not
// exist reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are in the file before a store opens it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Looks for the mark anywhere in the name and only directly in the folder. A journal moved aside
// with its store carries the mark too and counts as one more file.
std::vector<fs::path> BrokenFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each test gets its own folder and log. Stores are locals of the test body, so they are destroyed
// while both still exist, and what a closing store writes or logs can still be caught.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    fs::path DbPath() const { return _folder.Path() / "prefs.db"; }
    // Held by pointer so that a test can close its store at a chosen moment, by reset or by
    // leaving a scope, and then look at the file.
    std::unique_ptr<SqlitePreferenceStore> Open() {
        return std::make_unique<SqlitePreferenceStore>(_folder.Path());
    }

    TempFolder _folder;
    CapturingLogSink _log;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopenExactlyAndInTheirNaturalSqliteTypes) {
    // Zero and the limits of int are the values most likely to be lost to a default or a narrower
    // type.
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0},
                                                           {"minus", -1},
                                                           {"min", std::numeric_limits<int>::min()},
                                                           {"max", std::numeric_limits<int>::max()}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"balance", 1234567.89f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
    };
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"User0", "{\"sell\":3,\"name\":\"VRAPTOR\"}"},
        {"empty", ""},
        {"quotes", "it's a \"test\"; --"},
        {"unicode", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x80 \xC3\xA9"},
    };
    {
        // This store has to be gone before the next Open, so that the values below come from the
        // file and not from its memory.
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& [key, value] : ints)
            store->SetInt(key, value);
        for (const auto& [key, value] : floats)
            store->SetFloat(key, value);
        for (const auto& [key, value] : strings)
            store->SetString(key, value);
        store->Commit();
    }
    auto store = Open();
    // The default 42 is none of the stored values, so a missing key cannot pass for a match; the
    // floats and strings below use theirs the same way.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store->GetInt(key, 42), value) << key;
    for (const auto& [key, value] : floats) {
        float read = store->GetFloat(key, 42.0f);
        // Compares bits, because -0.0f == 0.0f is true and a lost sign would go unseen. SQLite
        // keeps reals as doubles, which hold every float exactly, so narrowing back must give the
        // same bits.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof(float)), 0) << key << ": " << read;
    }
    for (const auto& [key, value] : strings)
        EXPECT_EQ(store->GetString(key, "x"), value) << key;

    RawDatabase raw(DbPath());
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // The type column is the store's own word for the value, while typeof is how SQLite holds it.
    // Both are checked, since a number saved as text would still look right in a plain SELECT.
    EXPECT_EQ(raw.Text("SELECT type || ',' || typeof(value) FROM prefs WHERE key = 'max'"), "int,integer");
    EXPECT_EQ(raw.Text("SELECT type || ',' || typeof(value) FROM prefs WHERE key = 'tenth'"), "float,real");
    EXPECT_EQ(raw.Text("SELECT type || ',' || typeof(value) FROM prefs WHERE key = 'User0'"), "string,text");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'User0'"), "{\"sell\":3,\"name\":\"VRAPTOR\"}");
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
}

TEST_F(SqlitePreferenceStoreTest, OnlyCommitWritesAndADestroyedStoreCommitsWhatIsLeft) {
    auto store = Open();
    store->SetFloat("Balance", 7.5f);
    RawDatabase raw(DbPath());
    // The value is readable from the store already, but a second connection sees no row until
    // Commit.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
    // SQLite changes data_version on a connection when another connection has written to the file.
    // The numbers can be compared only within one connection, so raw stays open through the whole
    // test.
    const std::string before = raw.Text("PRAGMA data_version");

    store->Commit();
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Balance'"), "7.5");
    const std::string afterCommit = raw.Text("PRAGMA data_version");
    EXPECT_NE(afterCommit, before);

    // Nothing changed: no transaction at all, so the file's data version stays put.
    store->Commit();
    EXPECT_EQ(raw.Text("PRAGMA data_version"), afterCommit);

    // Left uncommitted on purpose: the reset on the next line is what has to write it.
    store->SetInt("Level", 3);
    store.reset();
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'Level'"), "3");
}

TEST_F(SqlitePreferenceStoreTest, DeletesReachTheFile) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        store->Commit();
        // The row for "a" is already in the file, so this needs a real DELETE there; dropping a
        // pending write would not be enough.
        store->DeleteKey("a");
        store->Commit();
    }
    RawDatabase raw(DbPath());
    EXPECT_EQ(raw.Rows("SELECT key FROM prefs ORDER BY key"), (std::vector<std::string>{"b", "c"}));
    {
        auto store = Open();
        // Order decides the result: DeleteAll cancels this pending write and removes the stored
        // "b" and "c", while "d", set after it, survives. Only "d=4" is left.
        store->SetInt("b", 20);
        store->DeleteAll();
        store->SetInt("d", 4);
        store->Commit();
    }
    EXPECT_EQ(raw.Rows("SELECT key || '=' || value FROM prefs"), (std::vector<std::string>{"d=4"}));
}

// A key readied so that its first write takes nothing from the heap is no value until it is written.
TEST_F(SqlitePreferenceStoreTest, AReadiedKeyIsNoValueUntilItIsWritten) {
    auto store = Open();
    store->ReserveKey("Override29");
    // Readying the same key twice must change nothing.
    store->ReserveKey("Override29");
    store->SetInt("Level", 3);
    EXPECT_FALSE(store->HasKey("Override29"));
    EXPECT_EQ(store->GetInt("Override29", 7), 7);
    // Level is a real change, so a transaction does run here; the readied key must not slip into
    // it as a row.
    store->Commit();
    RawDatabase raw(DbPath());
    EXPECT_EQ(raw.Rows("SELECT key FROM prefs"), (std::vector<std::string>{"Level"}));
    store->SetString("Override29", "won");
    EXPECT_EQ(store->GetString("Override29"), "won");
    store->Commit();
    EXPECT_EQ(raw.Rows("SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Level=3", "Override29=won"}));
}

TEST_F(SqlitePreferenceStoreTest, ABurstOfChangesLandsExactlyAsTheMemoryStoreHoldsIt) {
    // The same writes go to both stores; after reopening, the file must hold what memory holds.
    MemoryPreferenceStore expected;
    auto store = Open();
    // Runs one write against both stores, so the two cannot drift apart through a typing slip. The
    // lambdas take the common interface for that reason.
    auto apply = [&](auto&& write) {
        write(expected);
        write(*store);
    };
    // Committed ahead of the burst, so that the later deletes and the overwrite meet rows that are
    // already in the file.
    for (int i = 0; i < 40; ++i) {
        apply([&](IPreferenceStore& s) { s.SetInt("old" + std::to_string(i), i); });
    }
    store->Commit();
    for (int i = 0; i < 150; ++i) {
        const std::string key = "burst" + std::to_string(i);
        // The three types take turns: burst0 is an int, burst1 the float 1/7, burst2 a string of
        // two characters, up to burst149 with 149.
        switch (i % 3) {
            case 0:
                apply([&](IPreferenceStore& s) { s.SetInt(key, -i); });
                break;
            case 1:
                apply([&](IPreferenceStore& s) { s.SetFloat(key, static_cast<float>(i) / 7.0f); });
                break;
            default:
                apply([&](IPreferenceStore& s) { s.SetString(key, std::string(i, 'x')); });
                break;
        }
    }
    // Deletes old0, old3 and so on to old39, 14 keys, which leaves 40 - 14 + 150 = 176 rows.
    for (int i = 0; i < 40; i += 3) {
        apply([&](IPreferenceStore& s) { s.DeleteKey("old" + std::to_string(i)); });
    }
    // The key was an int and is not among the deleted ones, so its row has to change both type and
    // value.
    apply([&](IPreferenceStore& s) { s.SetString("old1", "now a string"); });
    store->Commit();
    // Open runs before the assignment destroys the old store, so both are on the file for a
    // moment. The Commit above matters: it leaves the old store nothing to write when it goes.
    store = Open();

    RawDatabase raw(DbPath());
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), std::to_string(expected.Values().size()));
    for (const auto& [key, value] : expected.Values()) {
        // The key is copied into the capture because C++17 does not let a lambda capture a
        // structured binding by reference.
        EXPECT_TRUE(std::visit(
            [&, key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    // Asked with two defaults: a missing key would answer 1 and then 2, and v
                    // cannot equal both. The defaults for floats and strings are values the burst
                    // never writes.
                    return store->GetInt(key, 1) == v && store->GetInt(key, 2) == v;
                } else if constexpr (std::is_same_v<T, float>) {
                    return store->GetFloat(key, -1.0f) == v;
                } else {
                    return store->GetString(key, "?") == v;
                }
            },
            value))
            << key;
    }
}

TEST_F(SqlitePreferenceStoreTest, CreatesAMissingSaveFolderThroughTheFactory) {
    // Two levels are missing, so creating only the last folder would not do.
    const fs::path nested = _folder.Path() / "data" / "mergefront";
    {
        auto store = OpenPreferenceStore(nested);
        store->SetString("k", "v");
        store->Commit();
    }
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.db"));
    EXPECT_EQ(OpenPreferenceStore(nested)->GetString("k"), "v");
}

TEST_F(SqlitePreferenceStoreTest, AFailedCommitKeepsItsChangesAndSucceedsLater) {
    auto store = Open();
    store->SetInt("Level", 1);
    store->Commit();

    RawDatabase other(DbPath());
    // Takes SQLite's write lock on a second connection. The store can still read but cannot write
    // until the lock is given up.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store->SetInt("Level", 2);
    store->SetString("User0", "x");
    store->Commit();
    // A second refusal in a row, to show that the error is logged once and not at each failed
    // commit.
    store->Commit();
    EXPECT_EQ(_log.Count(LogLevel::Error, "cannot save"), 1);
    EXPECT_EQ(store->GetInt("Level"), 2);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    // Nothing was set since the refusals, so both rows can only come from the changes the store
    // had kept.
    store->Commit();
    EXPECT_EQ(other.Rows("SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Level=2", "User0=x"}));
}

TEST_F(SqlitePreferenceStoreTest, ANanFloatDoesNotBlockTheOtherChanges) {
    {
        auto store = Open();
        store->SetFloat("Balance", 5.0f);
        store->Commit();
        // SQLite turns a NaN into NULL, which a NOT NULL value column refuses; bound as it is, it
        // would fail the transaction and take Level down with it.
        store->SetFloat("Balance", std::numeric_limits<float>::quiet_NaN());
        store->SetInt("Level", 9);
        store->Commit();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level"), 9);
    // The answer is the default passed in: the NaN is not stored, and the earlier 5.0 does not
    // come back either.
    EXPECT_EQ(store->GetFloat("Balance", 3.0f), 3.0f);
    EXPECT_EQ(_log.Count(LogLevel::Warning, "Balance"), 1);
}

TEST_F(SqlitePreferenceStoreTest, RowsThatDoNotFitTheirTypeAreSkippedOnceAndKeptInTheFile) {
    {
        RawDatabase raw(DbPath());
        // The value column has no declared type, so SQLite keeps each value as written here. Three
        // rows are good, among them a whole number typed by hand for a float. Eight are not: an
        // unknown type name, text or a blob in the wrong place, a fraction for an int, and numbers
        // too large for int or float.
        ASSERT_EQ(
            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
                     "INSERT INTO prefs VALUES"
                     "('good', 'int', 5), ('handTyped', 'float', 3), ('name', 'string', 'ok'),"
                     "('bool', 'bool', 1), ('intText', 'int', 'seven'), ('intHuge', 'int', 1099511627776),"
                     "('intReal', 'int', 2.5), ('floatText', 'float', 'x'), ('floatHuge', 'float', 1e300),"
                     "('stringInt', 'string', 12), ('blob', 'string', x'00ff')"),
            SQLITE_OK);
    }
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_EQ(store->GetFloat("handTyped"), 3.0f);
    EXPECT_EQ(store->GetString("name"), "ok");
    for (const char* key :
         {"bool", "intText", "intHuge", "intReal", "floatText", "floatHuge", "stringInt", "blob"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    // One message for all eight rows, and the file is not treated as broken because of them.
    EXPECT_EQ(_log.Count(LogLevel::Error, "skipped 8 row"), 1);
    EXPECT_TRUE(BrokenFiles(_folder.Path()).empty());

    // Writing a skipped key replaces its row, so the count stays at 11 and the other seven
    // unreadable rows are still there.
    store->SetInt("intText", 7);
    store.reset();
    RawDatabase raw(DbPath());
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "11");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'intText'"), "7");
}

// A table with more than the game's columns is still the player's save: every row is read and writes go on.
TEST_F(SqlitePreferenceStoreTest, ExtraColumnsDoNotMoveAReadableSaveAside) {
    // The second table also changes the column order, so reading or writing by position would mix
    // up key, type and value.
    const char* const tables[] = {
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL, note TEXT)",
        "CREATE TABLE prefs(note TEXT NOT NULL DEFAULT '', value NOT NULL, type TEXT NOT NULL, key TEXT "
        "PRIMARY KEY)",
        // No write of ours could fill this one: the table is rebuilt with every row.
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL, changed "
        "INTEGER "
        "NOT NULL)",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        // The tables share one fixture, so the folder is emptied for each. remove_all takes the
        // folder itself too, which is why it is created again.
        fs::remove_all(_folder.Path());
        fs::create_directories(_folder.Path());
        {
            RawDatabase raw(DbPath());
            ASSERT_EQ(raw.Exec(table), SQLITE_OK);
            // Names the extra column this table has and fills it with 1; "changed" is NOT NULL
            // without a default, so leaving it out would be refused.
            ASSERT_EQ(raw.Exec("INSERT INTO prefs(key, type, value, " +
                               std::string(std::strstr(table, "changed") ? "changed" : "note") +
                               ") VALUES('Level', 'int', 12, 1), ('Balance', 'float', 40.5, 1)"),
                      SQLITE_OK);
        }
        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("Level"), 12);
            EXPECT_EQ(store->GetFloat("Balance"), 40.5f);
            // No Commit follows: the end of the scope saves both, an update of an old row and an
            // insert of a new one.
            store->SetInt("Level", 13);
            store->SetString("User0", "x");
        }
        EXPECT_TRUE(BrokenFiles(_folder.Path()).empty());
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("Level"), 13);
        EXPECT_EQ(reopened->GetFloat("Balance"), 40.5f);
        EXPECT_EQ(reopened->GetString("User0"), "x");
    }
}

struct BrokenCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Leaves a file at the path that is not a store this game can read.
    void (*make)(const fs::path& db);
};

// Three kinds of trouble: bytes that are no SQLite file, a sound database whose table is missing
// or lacks a needed column or the primary key, and a proper store with damaged pages. The lambdas
// capture nothing, so they convert to plain function pointers.
const BrokenCase BrokenCases[] = {
    {"GarbageBytes", [](const fs::path& db) { WriteFile(db, std::string(5000, '\x7f') + "not a database"); }},
    {"TruncatedHeader", [](const fs::path& db) { WriteFile(db, "SQLite format 3"); }},
    {"NoPrefsTable",
     [](const fs::path& db) { RawDatabase(db).Exec("CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"PrefsOfTheWrongShape",
     [](const fs::path& db) { RawDatabase(db).Exec("CREATE TABLE prefs(key TEXT, value TEXT)"); }},
    {"PrefsWithoutPrimaryKey",
     [](const fs::path& db) { RawDatabase(db).Exec("CREATE TABLE prefs(key TEXT, type TEXT, value)"); }},
    {"CorruptPages",
     [](const fs::path& db) {
         {
             // The rollback journal keeps every row in prefs.db itself, and the scope closes the
             // connection before the bytes are read.
             RawDatabase raw(db);
             raw.Exec(
                 "PRAGMA journal_mode=DELETE;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)");
             // 400 values of 200 characters come to over 80,000 bytes, enough to spread the table
             // over many pages.
             for (int i = 0; i < 400; ++i) {
                 raw.Exec("INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 'string', '" +
                          std::string(200, 'v') + "')");
             }
         }
         // Scribble over the middle of the file, where the table's pages are.
         std::string bytes = ReadFile(db);
         // The first 4096 bytes stay whole, so the file still has a valid SQLite header and the
         // damage shows only further in. The size is unsigned, so the subtraction relies on the
         // file being larger than 4096 bytes, which the rows above ensure.
         for (size_t i = 4096 + 100; i < bytes.size() - 4096; i += 7)
             bytes[i] = '\x5a';
         WriteFile(db, bytes);
     }},
};

class BrokenStoreTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    TempFolder _folder;
    CapturingLogSink _log;
};

TEST_P(BrokenStoreTest, IsMovedAsideWithItsJournalAndAFreshStoreStarts) {
    const fs::path db = _folder.Path() / "prefs.db";
    GetParam().make(db);
    // A journal left under its old name would end up beside the fresh prefs.db, so it has to move
    // along with the file it belongs to.
    WriteFile(_folder.Path() / "prefs.db-wal", "");
    // Taken before the store opens, since opening moves the file away.
    const std::string original = ReadFile(db);

    {
        SqlitePreferenceStore store(_folder.Path());
        EXPECT_TRUE(store.IsPersistent());
        // The file with corrupt pages did hold "key1", so this shows that the new store starts
        // empty and takes over no rows.
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_EQ(_log.Count(LogLevel::Error, db.string()), 1);
        ASSERT_FALSE(store.BrokenFilePath().empty());
        // Compared as a whole: the file is moved aside byte for byte.
        EXPECT_TRUE(ReadFile(store.BrokenFilePath()) == original);
        EXPECT_TRUE(fs::exists(store.BrokenFilePath().string() + "-wal"));
        EXPECT_NE(store.BrokenFilePath().filename().string().find("prefs.db.broken-20"), std::string::npos);
        store.SetInt("Level", 2);
        store.Commit();
    }
    SqlitePreferenceStore reopened(_folder.Path());
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    // The second start finds a good file and moves nothing aside.
    EXPECT_TRUE(reopened.BrokenFilePath().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStoreTest, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsAFreshStoreNotABrokenOne) {
    // SQLite takes a file of zero bytes for a new, empty database, so there is nothing to rescue
    // and nothing to report.
    WriteFile(DbPath(), "");
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(BrokenFiles(_folder.Path()).empty());
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

TEST_F(SqlitePreferenceStoreTest, TwoBrokenFilesInOneSecondBothStayAside) {
    WriteFile(DbPath(), "first garbage, long enough to not be a header at all............................");
    // The returned store is dropped at once: it moves the garbage aside, leaves a fresh prefs.db
    // and closes, so the next write can spoil that one. The second file needs a name of its own
    // even if the clock has not moved on.
    Open();
    WriteFile(DbPath(), "second garbage, long enough to not be a header at all...........................");
    Open();
    EXPECT_EQ(BrokenFiles(_folder.Path()).size(), 2u);
}

TEST_F(SqlitePreferenceStoreTest, AnUnwritableSaveFolderKeepsTheGameInMemory) {
    // A regular file where the folder should be: nothing can ever be created there.
    const fs::path blocked = _folder.Path() / "blocked";
    WriteFile(blocked, "a file, not a folder");
    SqlitePreferenceStore store(blocked / "save");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(_log.Count(LogLevel::Error, "memory only"), 1);
    store.SetInt("Level", 4);
    // Commit has no file to write to and must neither fail nor drop the value.
    store.Commit();
    EXPECT_EQ(store.GetInt("Level"), 4);
}

TEST_F(SqlitePreferenceStoreTest, AStoreNameTakenByAFolderIsLeftAlone) {
    // A folder is not a damaged save, so it must not be renamed like one; the store falls back to
    // memory instead.
    fs::create_directory(DbPath());
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(fs::is_directory(DbPath()));
    EXPECT_TRUE(BrokenFiles(_folder.Path()).empty());
    store->SetString("k", "v");
    store->Commit();
    EXPECT_EQ(store->GetString("k"), "v");
}

struct UnwritableCase {
    const char* name;
    bool withSave;  // a save with "Level" 6 is there before the fault
    // Makes the file impossible to write for as long as the game runs.
    void (*make)(const fs::path& folder);
    const char* what;  // the words that say what is wrong
};

// Faults that waiting does not cure, unlike a full disk. SQLite needs prefs.db-shm beside a
// database in WAL mode, so a folder of that name stops it from writing.
const UnwritableCase UnwritableCases[] = {
    {"ShmIsAFolderOnAFirstStart", false,
     [](const fs::path& folder) { fs::create_directory(folder / "prefs.db-shm"); }, "prefs.db-shm"},
    {"ShmIsAFolder", true,
     [](const fs::path& folder) {
         // A leftover file would make create_directory fail; removing one that is not there is no
         // error.
         fs::remove(folder / "prefs.db-shm");
         fs::create_directory(folder / "prefs.db-shm");
     },
     "prefs.db-shm"},
    // Header byte 18: the file format version a writer needs; 3 is past every SQLite so far.
    {"NewerFileFormat", true,
     [](const fs::path& folder) {
         std::string bytes = ReadFile(folder / "prefs.db");
         bytes[18] = 3;
         WriteFile(folder / "prefs.db", bytes);
     },
     "newer SQLite file format"},
    // A save a newer game stamped with a version past this game's: kept exactly as that game left it.
    {"NewerSaveVersion", true,
     [](const fs::path& folder) {
         // One past the current version is the smallest that counts as newer. The temporary
         // connection closes with the statement, before the test reads the file's bytes.
         RawDatabase(folder / "prefs.db")
             .Exec("PRAGMA user_version=" + std::to_string(SqlitePreferenceStore::SaveVersion + 1));
     },
     "newer version of the game"},
};

class UnwritableStoreTest : public ::testing::TestWithParam<UnwritableCase> {
protected:
    TempFolder _folder;
    CapturingLogSink _log;
};

TEST_P(UnwritableStoreTest, SaysOnceWhatIsWrongAndPlaysOnInMemory) {
    const UnwritableCase& c = GetParam();
    const fs::path db = _folder.Path() / "prefs.db";
    if (c.withSave) {
        // Saved by the end of the scope, so the store has let go of the file before the fault is
        // put in place.
        SqlitePreferenceStore store(_folder.Path());
        store.SetInt("Level", 6);
    }
    c.make(_folder.Path());
    // Without a save there is no file yet and this is an empty string, so the comparison at the
    // end is made only for cases with one.
    const std::string before = ReadFile(db);
    {
        SqlitePreferenceStore store(_folder.Path());
        EXPECT_FALSE(store.IsPersistent());
        // A lasting fault must not be tried again at every commit.
        EXPECT_FALSE(store.IsRetryingOpen());
        // A file that cannot be written is still read, so the player keeps the progress saved so
        // far; 0 is what a missing key gives.
        EXPECT_EQ(store.GetInt("Level"), c.withSave ? 6 : 0);
        // Something changes every frame, so each of the 300 commits has work it cannot save. The
        // last frame, 299, is odd and leaves Level at 7 + 1 = 8.
        for (int frame = 0; frame < 300; ++frame) {
            store.SetInt("Level", 7 + frame % 2);
            store.SetFloat("Balance", static_cast<float>(frame));
            store.Commit();
        }
        EXPECT_EQ(store.GetInt("Level"), 8);
        // The same single error has to name the cause and say that nothing will be saved, as the
        // next two lines check.
        EXPECT_EQ(_log.Count(LogLevel::Error), 1);
        EXPECT_EQ(_log.Count(LogLevel::Error, c.what), 1);
        EXPECT_EQ(_log.Count(LogLevel::Error, "will not be saved"), 1);
        EXPECT_EQ(_log.Count(LogLevel::Info, "retried"), 0);
    }
    // At the end, once: what is lost.
    EXPECT_EQ(_log.Count(LogLevel::Error, "2 changed value(s) (\"Balance\", \"Level\") could not be saved"),
              1);
    // One error at opening and one at closing. The closing one counts keys, not writes: 600 calls
    // touched just two.
    EXPECT_EQ(_log.Count(LogLevel::Error), 2);
    if (c.withSave) {
        EXPECT_TRUE(ReadFile(db) == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnwritableStoreTest, ::testing::ValuesIn(UnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves of every older form this game may find: each opens with every value it holds, as it was, and
// is stamped with this game's version.
struct OlderSave {
    const char* name;
    // SQLite stores this number in the file but gives it no meaning itself; the store uses it to
    // tell which form a save has.
    int version;  // the user_version the save carries
    bool wal;     // written in WAL mode, as a game that kept versions writes it
};

const OlderSave OlderSaves[] = {
    // Before saves kept a version: no user_version, the rollback journal.
    {"BeforeVersions", 0, false},
    {"BeforeVersionsInWal", 0, true},
    {"Version1", 1, true},
};

class OlderSaveTest : public ::testing::TestWithParam<OlderSave> {
protected:
    TempFolder _folder;
    CapturingLogSink _log;
};

TEST_P(OlderSaveTest, OpensWithEveryValueKeptAndTheCurrentVersion) {
    const OlderSave& c = GetParam();
    const fs::path db = _folder.Path() / "prefs.db";
    // Reads the stored type and SQLite's own type besides the value, so a retyped value that still
    // prints the same would show up.
    const std::string rows = "SELECT key, type, typeof(value), value FROM prefs ORDER BY key";
    std::vector<std::string> before;
    {
        RawDatabase raw(db);
        // The misspelt keys are part of the save: they must be found again letter by letter, not
        // put right.
        ASSERT_EQ(raw.Exec(std::string(c.wal ? "PRAGMA journal_mode=WAL; " : "") +
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT "
                           "NULL) WITHOUT ROWID; "
                           "INSERT INTO prefs VALUES('Lenght', 'int', 2), "
                           "('User0', 'string', '{\"sell\":3,\"name\":\"VRAPTOR\"}'), "
                           "('User1', 'string', '{\"sell\":7,\"name\":\"SNIPER\"}'), "
                           "('OpenLenght', 'int', 1), ('UserSave0', 'string', 'VRAPTOR'), "
                           "('Override3', 'int', 1), ('Balance', 'float', 12.5), ('Level', 'int', 4); "
                           "PRAGMA user_version=" +
                           std::to_string(c.version)),
                  SQLITE_OK);
        // Read through the connection that wrote the rows, which then closes so that the store
        // meets the file alone.
        before = raw.Rows(rows);
    }
    {
        SqlitePreferenceStore store(_folder.Path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Lenght"), 2);
        EXPECT_EQ(store.GetString("User0"), "{\"sell\":3,\"name\":\"VRAPTOR\"}");
        EXPECT_EQ(store.GetString("User1"), "{\"sell\":7,\"name\":\"SNIPER\"}");
        EXPECT_EQ(store.GetInt("OpenLenght"), 1);
        EXPECT_EQ(store.GetString("UserSave0"), "VRAPTOR");
        EXPECT_EQ(store.GetInt("Override3"), 1);
        EXPECT_EQ(store.GetFloat("Balance"), 12.5f);
        EXPECT_EQ(store.GetInt("Level"), 4);
        EXPECT_EQ(store.Values().size(), 8u);
    }
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
    // Opened after the store has closed, so anything it wrote on opening or closing is included in
    // the comparison.
    RawDatabase raw(db);
    EXPECT_EQ(raw.Rows(rows), before) << "no key renamed, retyped or deleted";
    EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(SqlitePreferenceStore::SaveVersion));
}

INSTANTIATE_TEST_SUITE_P(Saves, OlderSaveTest, ::testing::ValuesIn(OlderSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, AReadOnlySaveFolderStillLoadsTheSave) {
    {
        auto store = Open();
        store->SetInt("Level", 6);
    }
    // Without write permission on the folder SQLite can open the save but cannot create its
    // journal files beside it.
    fs::permissions(_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Some users, root for one, are not bound by permissions; the store would then be able to save
    // and the checks below would not apply.
    if (access(_folder.Path().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user can write to read-only folders";
    }
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Level"), 6);
    EXPECT_GE(_log.Count(LogLevel::Error, "memory only"), 1);
    EXPECT_TRUE(BrokenFiles(_folder.Path()).empty());
    // Frame 99 is the last and odd, so Level ends at 8 in memory. A hundred refused commits must
    // add neither a second read-only error nor a word about retrying.
    for (int frame = 0; frame < 100; ++frame) {
        store->SetInt("Level", 7 + frame % 2);
        store->Commit();
    }
    EXPECT_EQ(store->GetInt("Level"), 8);
    EXPECT_EQ(_log.Count(LogLevel::Error, "the save folder is read-only"), 1);
    EXPECT_EQ(_log.Count(LogLevel::Info, "retried"), 0);
}

}  // namespace
}  // namespace engine
