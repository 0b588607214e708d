#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"

namespace {

std::string AutoplayOutput(const std::vector<std::string>& extra, int levels = 10) {
    std::vector<std::string> args = {"mergefront", "--headless", "--autoplay", std::to_string(levels)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    testing::internal::CaptureStdout();
    const int status = app::Run(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    return out;
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, prefix.size(), prefix) == 0) {
            lines.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return lines;
}

// "level 7: won ..." -> 7
int LevelNumber(const std::string& line) {
    return std::stoi(line.substr(line.find(' ') + 1));
}

// A save folder of the test's own, removed afterwards.
class AutoplayRun : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("mergefront-autoplay-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(AutoplayRun, TenLevelsWithTheSameSeedPrintTheSameLinesAndLeaveThePlayersSaveAlone) {
    // Where the player's own save would be: the bot must not write there without --profile.
    const std::filesystem::path home = folder / "data";
    std::filesystem::create_directories(home);
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    const std::string first = AutoplayOutput({"--seed", "1"});
    EXPECT_EQ(Lines(first, "level ").size(), 10u) << first;
    EXPECT_EQ(Lines(first, "autoplay: 10 levels").size(), 1u) << first;
    // The bot always starts a fresh player, so a second run plays the very same game.
    EXPECT_EQ(AutoplayOutput({"--seed", "1"}), first);
    EXPECT_TRUE(std::filesystem::is_empty(home));

    if (previous != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(AutoplayRun, ASaveFolderKeepsTheLevelsProgressionEventsAndTheNextRunContinuesFromIt) {
    // Seed 3 taps the claim button once when no video can come.
    const std::string first = AutoplayOutput({"--seed", "3", "--profile", folder.string()}, 15);
    const std::vector<std::string> played = Lines(first, "level ");
    ASSERT_EQ(played.size(), 15u) << first;

    std::ifstream file(folder / "events.jsonl");
    ASSERT_TRUE(file.good());
    int starts = 0;
    int results = 0;
    int rewarded = 0;
    std::string firstStart;
    for (std::string line; std::getline(file, line);) {
        if (line.find(R"("kind":"progression")") != std::string::npos) {
            const bool start = line.find(R"("status":"start")") != std::string::npos;
            if (start && firstStart.empty()) {
                firstStart = line;
            }
            starts += start ? 1 : 0;
            results += line.find(R"("status":"complete")") != std::string::npos ||
                               line.find(R"("status":"fail")") != std::string::npos
                           ? 1
                           : 0;
        }
        rewarded += line.find(R"("action":"show","adType":"rewarded_video")") != std::string::npos &&
                            line.find(R"("placement":"FinishScreenWheel")") != std::string::npos
                        ? 1
                        : 0;
    }
    // One start at each battle and one result at each tap in the result window.
    EXPECT_EQ(starts, 15);
    EXPECT_EQ(results, 15);
    EXPECT_NE(firstStart.find(R"("name":"Level 1")"), std::string::npos) << firstStart;
    // The bot claimed the wheel at least once, and says so exactly when the video for
    // the wheel was shown.
    const int claims =
        static_cast<int>(Lines(first, "level ").size()) -
        static_cast<int>(std::count_if(played.begin(), played.end(), [](const std::string& line) {
            return line.find("wheel claimed") == std::string::npos;
        }));
    EXPECT_GT(claims, 0) << first;
    EXPECT_EQ(rewarded, claims) << first;

    // The second run goes on where the save stands: the level after a win, the same one after a loss.
    const std::string& last = played.back();
    const int next = LevelNumber(last) + (last.find(": won") != std::string::npos ? 1 : 0);
    const std::string second = AutoplayOutput({"--seed", "3", "--profile", folder.string()}, 1);
    const std::vector<std::string> continued = Lines(second, "level ");
    ASSERT_EQ(continued.size(), 1u) << second;
    EXPECT_EQ(LevelNumber(continued.front()), next) << second;
}

}  // namespace
