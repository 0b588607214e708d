// The store on a disk with little room left: the write-ahead log stays small, a commit or a first start
// the disk refuses loses nothing, saving works again as soon as there is room, and what is still unsaved
// at the end is said.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/FullDiskVfs.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FullDiskTest : public ::testing::Test {
protected:
    fs::path Wal() const { return _folder.Path() / "prefs.db-wal"; }

    TempFolder _folder;
    CapturingLogSink _log;
};

// A battle commits the balance nearly every frame; thousands of commits fit in a few hundred kilobytes.
TEST_F(FullDiskTest, ALongSessionOnANearlyFullDiskNeverFillsIt) {
    FullDiskVfs disk(400 * 1024);
    {
        SqlitePreferenceStore store(_folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        for (int frame = 0; frame < 5000; ++frame) {
            store.SetFloat("Balance", static_cast<float>(frame));
            if (frame % 50 == 0) {
                for (int cell = 0; cell < 15; ++cell) {
                    store.SetString("User" + std::to_string(cell), "{\"sell\":" + std::to_string(cell) +
                                                                       ",\"name\":\"V" +
                                                                       std::to_string(frame) + "\"}");
                }
                store.SetInt("Level", frame / 50);
            }
            store.Commit();
        }
    }
    EXPECT_EQ(disk.Refused(), 0);
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    EXPECT_LE(disk.LargestSize("prefs.db-wal"), 300 * 1024);
    SqlitePreferenceStore reopened(_folder.Path());
    EXPECT_EQ(reopened.GetFloat("Balance"), 4999.0f);
    EXPECT_EQ(reopened.GetInt("Level"), 99);
}

TEST_F(FullDiskTest, ARefusedCommitKeepsEveryChangeAndSavesThemWhenSpaceReturns) {
    FullDiskVfs disk(200 * 1024);
    {
        SqlitePreferenceStore store(_folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        // Long enough for the log to have been copied into the store once.
        for (int frame = 0; frame < 300; ++frame) {
            store.SetFloat("Balance", static_cast<float>(frame));
            store.Commit();
        }
        // More than the disk holds, in one go.
        for (int i = 0; i < 300; ++i) {
            store.SetString("Big" + std::to_string(i), std::string(1000, 'x'));
        }
        for (int frame = 300; frame < 400; ++frame) {
            store.SetFloat("Balance", static_cast<float>(frame));
            store.Commit();
        }
        EXPECT_GT(disk.Refused(), 0);
        EXPECT_EQ(_log.Count(LogLevel::Error, "cannot save"), 1);
        // The log keeps none of the refused writes on the disk.
        EXPECT_LE(fs::file_size(Wal()), 4096u);
        EXPECT_EQ(store.GetFloat("Balance"), 399.0f);

        disk.SetFreeBytes(1024 * 1024);
        store.SetFloat("Balance", 400.0f);
        store.Commit();
        EXPECT_EQ(_log.Count(LogLevel::Info, "works again"), 1);
    }
    SqlitePreferenceStore reopened(_folder.Path());
    EXPECT_EQ(reopened.GetFloat("Balance"), 400.0f);
    EXPECT_EQ(reopened.GetString("Big299"), std::string(1000, 'x'));
}

TEST_F(FullDiskTest, AFirstStartOnAFullDiskSavesTheSessionOnceThereIsRoom) {
    FullDiskVfs disk(0);
    {
        SqlitePreferenceStore store(_folder.Path());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.IsRetryingOpen());
        EXPECT_EQ(_log.Count(LogLevel::Error, "saving is retried"), 1);
        // A session on the full disk: every frame changes something, and the file is tried again.
        for (int frame = 0; frame < 1000; ++frame) {
            store.SetInt("Level", frame / 100);
            store.SetFloat("Balance", static_cast<float>(frame));
            store.SetString("User" + std::to_string(frame % 15), "unit " + std::to_string(frame));
            store.Commit();
        }
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(_log.Count(LogLevel::Error), 1);

        disk.SetFreeBytes(1024 * 1024);
        for (int frame = 1000; frame < 1100 && !store.IsPersistent(); ++frame) {
            store.SetFloat("Balance", static_cast<float>(frame));
            store.Commit();
        }
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(_log.Count(LogLevel::Info, "can be written again"), 1);

        RawDatabase file(_folder.Path() / "prefs.db");
        EXPECT_EQ(file.Text("SELECT value FROM prefs WHERE key = 'Level'"), "9");
        EXPECT_EQ(file.Text("SELECT value FROM prefs WHERE key = 'User9'"), "unit 999");
        EXPECT_EQ(file.Text("SELECT count(*) FROM prefs"), "17");
        store.SetInt("Level", 10);
    }
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
    SqlitePreferenceStore reopened(_folder.Path());
    EXPECT_EQ(reopened.GetInt("Level"), 10);
}

// Quitting while the disk is full: the changes are lost, and the player is told how many, once.
TEST_F(FullDiskTest, QuittingOnAFullDiskSaysOnceWhatIsNotSaved) {
    struct Case {
        const char* name;
        bool fullFromTheStart;
    };
    for (const Case c : {Case{"full from the start", true}, Case{"full since the last commit", false}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        _log.Clear();
        FullDiskVfs disk(c.fullFromTheStart ? 0 : 64 * 1024);
        {
            SqlitePreferenceStore store(folder.Path());
            EXPECT_EQ(store.IsPersistent(), !c.fullFromTheStart);
            store.SetInt("Level", 1);
            store.Commit();
            disk.SetFreeBytes(0);
            for (int frame = 0; frame < 100; ++frame) {
                store.SetInt("Level", 2);
                store.SetString("User0", std::string(3000, 'x'));
                store.SetString("User1", std::string(3000, 'y'));
                store.Commit();
            }
            EXPECT_EQ(_log.Count(LogLevel::Error, "could not be saved"), 0);
        }
        EXPECT_EQ(_log.Count(LogLevel::Error, "could not be saved"), 1);
        EXPECT_EQ(_log.Count(LogLevel::Error, "3 changed value(s) (\"Level\", \"User0\", \"User1\")"), 1);
    }
}

}  // namespace
}  // namespace engine
