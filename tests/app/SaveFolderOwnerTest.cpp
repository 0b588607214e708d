// Two copies of the game on one save folder, as real processes: the second stops with status 3 and
// changes nothing, the first plays on, and a killed owner leaves the folder free for the next start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in the folder, byte for byte.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadFile(entry.path()) : "(not a file)";
    }
    return files;
}

// A mergefront process with the test's environment, but its default save folder under `dataHome`.
class Process {
public:
    Process(const std::vector<std::string>& args, const fs::path& dataHome, const fs::path& errors) {
        std::vector<std::string> all = {MF_MERGEFRONT};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env = {"XDG_DATA_HOME=" + dataHome.string()};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("XDG_DATA_HOME=", 0) != 0) {
                env.emplace_back(*entry);
            }
        }
        std::vector<char*> envp;
        for (auto& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { Kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return _pid; }
    bool Running() {
        if (_pid <= 0 || _status.has_value()) {
            return false;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _status = status;
            return false;
        }
        return true;
    }
    // The exit status, or -1 when it did not end within the time given (it is then killed).
    int Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        const auto deadline = Clock::now() + limit;
        while (Running() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (Running()) {
            Kill();
            return -1;
        }
        return _status.has_value() && WIFEXITED(*_status) ? WEXITSTATUS(*_status) : -1;
    }
    void Kill() {
        if (Running()) {
            kill(_pid, SIGKILL);
            int status = 0;
            waitpid(_pid, &status, 0);
            _status = status;
        }
    }

private:
    pid_t _pid = -1;
    std::optional<int> _status;
};

class SaveFolderOwner : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("mergefront-owner-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        folder = root / "mergefront";
    }
    void TearDown() override { fs::remove_all(root); }

    std::unique_ptr<Process> Start(const std::vector<std::string>& args, const std::string& name) {
        return std::make_unique<Process>(args, root, root / (name + ".err"));
    }
    std::string Errors(const std::string& name) const { return ReadFile(root / (name + ".err")); }

    // Waits until the owner noted itself in the lock file and its save stopped changing.
    bool Settled(Process& owner) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        std::map<std::string, std::string> last;
        while (owner.Running() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (ReadFile(folder / "mergefront.lock") != std::to_string(owner.Pid()) + "\n" ||
                !fs::exists(folder / "prefs.db")) {
                continue;
            }
            auto now = Snapshot(folder);
            if (now == last) {
                return true;
            }
            last = std::move(now);
        }
        return false;
    }

    fs::path root;    // the data home: the default save folder is root/mergefront
    fs::path folder;  // the save folder the first copy plays in
};

TEST_F(SaveFolderOwner, ASecondCopyStopsWithoutTouchingTheFolderAndAKilledOwnerFreesIt) {
    // The first copy plays in the default folder for as long as the test needs it.
    auto first = Start({"--headless", "--frames", "2000000000"}, "first");
    ASSERT_TRUE(Settled(*first)) << Errors("first");
    const auto before = Snapshot(folder);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "5"}, app::SaveFolderInUseStatus},
        {{"--headless", "--frames", "5", "--profile", folder.string()}, app::SaveFolderInUseStatus},
        {{"--headless", "--autoplay", "1", "--profile", folder.string()}, app::SaveFolderInUseStatus},
        // The window (or, without a display, the headless game it falls back to) is never reached.
        {{"--frames", "5", "--profile", folder.string()}, app::SaveFolderInUseStatus},
        // Runs that play no save need no folder.
        {{"--headless", "--autoplay", "1"}, 0},
        {{"--validate"}, 0},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& arg : c.args) {
            line += arg + " ";
        }
        SCOPED_TRACE(line);
        auto second = Start(c.args, "second");
        EXPECT_EQ(second->Wait(), c.status) << Errors("second");
        const std::string errors = Errors("second");
        if (c.status == app::SaveFolderInUseStatus) {
            EXPECT_NE(errors.find(folder.string()), std::string::npos) << errors;
            EXPECT_NE(errors.find("process " + std::to_string(first->Pid())), std::string::npos) << errors;
        }
        EXPECT_EQ(Snapshot(folder), before);
        EXPECT_TRUE(first->Running());
    }

    first->Kill();
    auto next = Start({"--headless", "--frames", "5"}, "next");
    EXPECT_EQ(next->Wait(), 0) << Errors("next");
    EXPECT_EQ(Errors("next").find("in use"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "mergefront.lock"), std::to_string(next->Pid()) + "\n");
}

}  // namespace
