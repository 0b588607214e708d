// The store survives the game being killed at any moment: it always opens, passes SQLite's integrity
// check, and holds every frame whose commit had returned.
//
// A killed process leaves its files as some prefix of the writes it had made, so the test kills the
// game just before one of its file writes, chosen by a fixed seed: the same moments on every run and
// on any machine, however loaded, and over the rounds every kind of moment (while the store opens, in
// the middle of a commit, during a checkpoint, between frames).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Where a child dies: just before its n-th file write, or its n-th write to the database file itself
// (past the first, which creates it, those come only from checkpoints, which copy the log back).
struct KillMoment {
    int write = 1;
    bool databaseFileOnly = false;
};

// SQLite's default file system with one change: the process kills itself at the kill moment. SQLite
// reaches files only through its file system, so this sees every write.
class KillingFileSystem {
public:
    // Becomes the default file system of this (child) process.
    explicit KillingFileSystem(KillMoment kill)
        : _real(sqlite3_vfs_find(nullptr)),
          _writesLeft(kill.write),
          _databaseFileOnly(kill.databaseFileOnly) {
        _vfs.iVersion = 1;
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.mxPathname = _real->mxPathname;
        _vfs.zName = "killing";
        _vfs.pAppData = this;
        _vfs.xOpen = &KillingFileSystem::Open;
        _vfs.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
            return Real(vfs)->xDelete(Real(vfs), name, syncDir);
        };
        _vfs.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* result) {
            return Real(vfs)->xAccess(Real(vfs), name, flags, result);
        };
        _vfs.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
            return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
        };
        _vfs.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
            return Real(vfs)->xRandomness(Real(vfs), size, out);
        };
        _vfs.xSleep = [](sqlite3_vfs* vfs, int us) { return Real(vfs)->xSleep(Real(vfs), us); };
        _vfs.xCurrentTime = [](sqlite3_vfs* vfs, double* now) {
            return Real(vfs)->xCurrentTime(Real(vfs), now);
        };
        _vfs.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
            return Real(vfs)->xGetLastError(Real(vfs), size, out);
        };
        sqlite3_vfs_register(&_vfs, 1);
    }

private:
    // Our file, with the real one placed right behind it in the memory SQLite hands out.
    struct File {
        sqlite3_file base;
        KillingFileSystem* owner;
        sqlite3_file* real;
        bool database;
    };

    static sqlite3_vfs* Real(sqlite3_vfs* vfs) {
        return static_cast<KillingFileSystem*>(vfs->pAppData)->_real;
    }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* RealOf(sqlite3_file* file) { return Of(file).real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<KillingFileSystem*>(vfs->pAppData);
        File& ours = Of(file);
        ours.base.pMethods = nullptr;
        ours.owner = self;
        ours.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        ours.real = reinterpret_cast<sqlite3_file*>(&ours + 1);
        const int code = self->_real->xOpen(self->_real, name, ours.real, flags, outFlags);
        if (ours.real->pMethods != nullptr) {
            self->Wrap(*ours.real->pMethods);
            ours.base.pMethods = &self->_methods;
        }
        return code;
    }

    // Every call goes on to the real file; a write first counts down to the kill.
    void Wrap(const sqlite3_io_methods& real) {
        _methods = real;
        _methods.xClose = [](sqlite3_file* file) {
            const int code = Methods(file).xClose(RealOf(file));
            file->pMethods = nullptr;
            return code;
        };
        _methods.xRead = [](sqlite3_file* file, void* out, int size, sqlite3_int64 at) {
            return Methods(file).xRead(RealOf(file), out, size, at);
        };
        _methods.xWrite = [](sqlite3_file* file, const void* data, int size, sqlite3_int64 at) {
            KillingFileSystem& owner = *Of(file).owner;
            if ((Of(file).database || !owner._databaseFileOnly) && --owner._writesLeft == 0) {
                raise(SIGKILL);
            }
            return Methods(file).xWrite(RealOf(file), data, size, at);
        };
        _methods.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
            return Methods(file).xTruncate(RealOf(file), size);
        };
        _methods.xSync = [](sqlite3_file* file, int flags) {
            return Methods(file).xSync(RealOf(file), flags);
        };
        _methods.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
            return Methods(file).xFileSize(RealOf(file), size);
        };
        _methods.xLock = [](sqlite3_file* file, int lock) { return Methods(file).xLock(RealOf(file), lock); };
        _methods.xUnlock = [](sqlite3_file* file, int lock) {
            return Methods(file).xUnlock(RealOf(file), lock);
        };
        _methods.xCheckReservedLock = [](sqlite3_file* file, int* out) {
            return Methods(file).xCheckReservedLock(RealOf(file), out);
        };
        _methods.xFileControl = [](sqlite3_file* file, int op, void* arg) {
            return Methods(file).xFileControl(RealOf(file), op, arg);
        };
        _methods.xSectorSize = [](sqlite3_file* file) { return Methods(file).xSectorSize(RealOf(file)); };
        _methods.xDeviceCharacteristics = [](sqlite3_file* file) {
            return Methods(file).xDeviceCharacteristics(RealOf(file));
        };
        if (real.iVersion >= 2) {
            _methods.xShmMap = [](sqlite3_file* file, int page, int size, int extend, void volatile** out) {
                return Methods(file).xShmMap(RealOf(file), page, size, extend, out);
            };
            _methods.xShmLock = [](sqlite3_file* file, int offset, int n, int flags) {
                return Methods(file).xShmLock(RealOf(file), offset, n, flags);
            };
            _methods.xShmBarrier = [](sqlite3_file* file) { Methods(file).xShmBarrier(RealOf(file)); };
            _methods.xShmUnmap = [](sqlite3_file* file, int deleteFlag) {
                return Methods(file).xShmUnmap(RealOf(file), deleteFlag);
            };
        }
        if (real.iVersion >= 3) {
            _methods.xFetch = [](sqlite3_file* file, sqlite3_int64 at, int size, void** out) {
                return Methods(file).xFetch(RealOf(file), at, size, out);
            };
            _methods.xUnfetch = [](sqlite3_file* file, sqlite3_int64 at, void* page) {
                return Methods(file).xUnfetch(RealOf(file), at, page);
            };
        }
    }
    static const sqlite3_io_methods& Methods(sqlite3_file* file) { return *RealOf(file)->pMethods; }

    sqlite3_vfs* _real;
    sqlite3_vfs _vfs{};
    sqlite3_io_methods _methods{};
    int _writesLeft;
    bool _databaseFileOnly;
};

// What the game does every frame, compressed: several related keys change together, then the commit.
// Reports each frame whose commit returned; dies at the kill moment.
[[noreturn]] void RunFrames(const std::filesystem::path& folder, int reportFd, KillMoment kill) {
    KillingFileSystem files(kill);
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
    // on to the log's first automatic checkpoint, a thousand frames in, and dies in it.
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
