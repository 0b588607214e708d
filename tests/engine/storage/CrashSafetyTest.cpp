// The store survives the game being killed at any moment: it always opens, passes SQLite's integrity
// check, and holds every frame whose commit had returned.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

constexpr int SlotCount = 20;

std::string SlotKey(int frame) {
    return "Slot" + std::to_string(frame % SlotCount);
}

// What the game does every frame, compressed: several related keys change together, then the commit.
[[noreturn]] void RunFrames(const std::filesystem::path& folder, int reportFd) {
    SqlitePreferenceStore store(folder);
    int frame = store.GetInt("Frame");
    for (;;) {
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
}

// Reads the frames the child reported until the deadline passes or the pipe closes.
void ReadReports(int fd, int& lastReported, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() < 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            return;
        }
        int frame = 0;
        ssize_t got = read(fd, &frame, sizeof(frame));
        if (got != static_cast<ssize_t>(sizeof(frame))) {
            return;
        }
        lastReported = std::max(lastReported, frame);
    }
}

void DrainReports(int fd, int& lastReported) {
    int frame = 0;
    while (read(fd, &frame, sizeof(frame)) == static_cast<ssize_t>(sizeof(frame))) {
        lastReported = std::max(lastReported, frame);
    }
}

TEST(CrashSafetyTest, EveryKillLeavesAnIntactStoreWithAllCommittedFrames) {
    TempFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to 25 ms: some kills land while the store opens, most in the middle of a frame or its commit.
    std::uniform_int_distribution<int> killAfterUs(0, 25000);
    int lastReported = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFrames(folder.Path(), fds[1]);
        }
        close(fds[1]);
        ReadReports(fds[0], lastReported,
                    std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
        DrainReports(fds[0], lastReported);
        close(fds[0]);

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
