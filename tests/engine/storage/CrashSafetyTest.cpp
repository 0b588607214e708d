// The store survives the game being killed at any moment: it always opens, passes SQLite's integrity
// check, and holds every frame whose commit had returned.
//
// A killed process leaves its files as some prefix of the writes it had made, so the test kills the
// game just before one of its file writes, chosen by a fixed seed: the same moments on every run and
// on any machine, however loaded, and over the rounds every kind of moment (while the store opens, in
// the middle of a commit, during a checkpoint, between frames).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/FullDiskVfs.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

constexpr int SlotCount = 20;

std::string SlotKey(int frame) {
    return "Slot" + std::to_string(frame % SlotCount);
}

// Where a child dies: just before its n-th file write, or its n-th write to the database file itself
// (past the first, which creates it, those come only from checkpoints, which copy the log back).
struct KillMoment {
    int write = 1;
    bool databaseFileOnly = false;
};

// What the game does every frame, compressed: several related keys change together, then the commit.
// Reports each frame whose commit returned; dies at the kill moment.
[[noreturn]] void RunFrames(const std::filesystem::path& folder, int reportFd, KillMoment kill) {
    // A disk with room without end, there only to see each write coming.
    FullDiskVfs disk(std::numeric_limits<std::int64_t>::max());
    int writesLeft = kill.write;
    disk.SetBeforeWrite([&](const std::string& fileName) {
        if ((!kill.databaseFileOnly || fileName == "prefs.db") && --writesLeft == 0) {
            raise(SIGKILL);
        }
    });
    SqlitePreferenceStore store(folder);
    int frame = store.GetInt("Frame");
    for (int frames = 0; frames < 100000; ++frames) {
        ++frame;
        store.SetInt("Frame", frame);
        store.SetInt("Double", frame * 2);
        store.SetFloat("Half", static_cast<float>(frame) * 0.5f);
        store.SetString("Text", "frame " + std::to_string(frame));
        store.SetString(SlotKey(frame), std::to_string(frame));
        if (frame % 7 == 0) {
            store.DeleteKey(SlotKey(frame + SlotCount / 2));
        }
        store.Commit();
        if (write(reportFd, &frame, sizeof(frame)) != static_cast<ssize_t>(sizeof(frame))) {
            _exit(3);
        }
    }
    // The kill never came: the store stopped writing.
    _exit(4);
}

// Reads the frames the child reported until it dies and the pipe closes.
void ReadReports(int fd, int& lastReported) {
    int frame = 0;
    while (read(fd, &frame, sizeof(frame)) == static_cast<ssize_t>(sizeof(frame))) {
        lastReported = std::max(lastReported, frame);
    }
}

TEST(CrashSafetyTest, EveryKillLeavesAnIntactStoreWithAllCommittedFrames) {
    TempFolder folder;
    std::mt19937 random(20261224u);
    // The first writes open the store, then each frame's commit makes a couple. Every tenth round runs
    // on to the log's first checkpoint, when it is copied back into the database, and dies in it.
    std::uniform_int_distribution<int> anyWrite(1, 120);
    std::uniform_int_distribution<int> checkpointWrite(1, 2);
    int lastReported = 0;

    for (int round = 0; round < 30; ++round) {
        const bool inCheckpoint = round % 10 == 9;
        const KillMoment kill{inCheckpoint ? checkpointWrite(random) : anyWrite(random), inCheckpoint};
        SCOPED_TRACE("round " + std::to_string(round) + ", killed at " + (inCheckpoint ? "database " : "") +
                     "write " + std::to_string(kill.write));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFrames(folder.Path(), fds[1], kill);
        }
        close(fds[1]);
        ReadReports(fds[0], lastReported);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself with status " << status;

        const std::filesystem::path db = folder.Path() / "prefs.db";
        if (!std::filesystem::exists(db)) {
            ASSERT_EQ(lastReported, 0);
            continue;
        }
        EXPECT_EQ(RawDatabase(db).Text("PRAGMA integrity_check"), "ok");

        CapturingLogSink log;
        SqlitePreferenceStore store(folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.BrokenFilePath().empty());
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);

        const int frame = store.GetInt("Frame");
        ASSERT_GE(frame, lastReported);
        if (frame == 0) {
            // Killed before its first commit: nothing of a frame may be there.
            EXPECT_FALSE(store.HasKey("Double") || store.HasKey("Text") || store.HasKey("Slot1"));
            continue;
        }
        EXPECT_EQ(store.GetInt("Double"), frame * 2);
        EXPECT_EQ(store.GetFloat("Half"), static_cast<float>(frame) * 0.5f);
        EXPECT_EQ(store.GetString("Text"), "frame " + std::to_string(frame));
        EXPECT_EQ(store.GetString(SlotKey(frame)), std::to_string(frame));
        for (int slot = 0; slot < SlotCount; ++slot) {
            const std::string key = "Slot" + std::to_string(slot);
            if (store.HasKey(key)) {
                EXPECT_LE(std::stoi(store.GetString(key)), frame) << key;
            }
        }
        // The next round goes on from what this one left.
        lastReported = frame;
    }
    EXPECT_GT(lastReported, 0) << "no kill came after a committed frame";
}

}  // namespace
}  // namespace engine
