// The store on a disk with little room left: the write-ahead log stays small, a commit the disk refuses
// loses nothing, and saving works again as soon as there is room.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/FullDiskVfs.h"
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

}  // namespace
}  // namespace engine
