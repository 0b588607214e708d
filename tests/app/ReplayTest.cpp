// Replays: a session the bot played through the pointer, recorded, plays back headless without the bot
// to the very state it ended in; a replay made with other game data or by another build is refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Replays.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            fs::temp_directory_path() / ("mergefront-replay-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    static std::vector<std::string> Lines(std::FILE* file) {
        std::vector<std::string> lines;
        std::rewind(file);
        char line[4096];
        while (std::fgets(line, sizeof(line), file) != nullptr) {
            std::string text = line;
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            lines.push_back(text);
        }
        return lines;
    }

    // The bot plays two levels of seed 7 and records them; the state line it printed.
    std::string Record(const fs::path& replay) {
        app::Options options;
        options.headless = true;
        options.seed = 7;
        options.seedGiven = true;
        options.assetsDir = MF_ASSETS_DIR;
        options.autoplay = 2;
        options.recordPath = replay.string();
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(app::RunAutoplay(options, nullptr, out), 0);
        const std::vector<std::string> lines = Lines(out);
        std::fclose(out);
        return lines.empty() ? std::string() : lines.back();
    }

    // Plays the replay back; its exit status, and its printed lines in `printed`.
    static int Replay(const fs::path& replay, const std::string& assets, std::vector<std::string>& printed) {
        app::Options options;
        options.headless = true;
        options.assetsDir = assets;
        options.replayPath = replay.string();
        std::FILE* out = std::tmpfile();
        const int status = app::RunReplay(options, out);
        printed = Lines(out);
        std::fclose(out);
        return status;
    }

    fs::path _folder;
};

TEST_F(ReplayTest, ARecordedBotSessionReplaysToTheSameState) {
    const fs::path replay = _folder / "session.replay.jsonl";
    const std::string state = Record(replay);
    ASSERT_EQ(state.rfind("state ", 0), 0u) << state;

    std::ifstream in(replay);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"down\":true"), std::string::npos) << "the bot played through the pointer";
    EXPECT_NE(text.find("\"end\":"), std::string::npos);

    std::vector<std::string> printed;
    EXPECT_EQ(Replay(replay, MF_ASSETS_DIR, printed), 0);
    EXPECT_EQ(printed, std::vector<std::string>{state});
}

// A session's replay replaces the last one, unless that one never ended (a crash, a stall the game
// was killed in): that one is kept under a name that says so.
TEST_F(ReplayTest, TheSessionReplayKeepsTheLastOneThatNeverEnded) {
    struct Case {
        const char* last;  // the last session's replay
        bool kept;
    };
    const Case cases[] = {
        {"{\"replay\":1}\n{\"f\":3,\"down\":true}\n{\"end\":9,\"state\":\"state 1\"}\n", false},
        {"{\"replay\":1}\n{\"f\":3,\"down\":true}\n", true},
        {"{\"replay\":1}\n{\"f\":3,\"do", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        std::ofstream(_folder / app::LastReplayName) << c.last;
        std::FILE* file = app::OpenSessionReplay(_folder);
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        std::vector<std::string> crashes;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("crash-", 0) == 0 && name.ends_with(".replay.jsonl")) {
                std::ifstream in(entry.path());
                crashes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        EXPECT_EQ(crashes, c.kept ? std::vector<std::string>{c.last} : std::vector<std::string>{}) << c.last;
        EXPECT_EQ(fs::file_size(_folder / app::LastReplayName), 0u) << "a fresh replay for the new session";
    }
}

struct Foreign {
    const char* name;
    // Makes the replay or the game data another's; the folder of the data to replay with.
    std::string (*make)(const fs::path& replay, const fs::path& folder);
};

const Foreign Foreigns[] = {
    {"OtherContent",
     [](const fs::path&, const fs::path& folder) {
         const fs::path assets = folder / "assets";
         fs::copy(MF_ASSETS_DIR, assets, fs::copy_options::recursive);
         for (const auto& entry : fs::recursive_directory_iterator(assets)) {
             if (entry.is_regular_file() && entry.path().extension() == ".json") {
                 std::ofstream(entry.path(), std::ios::app) << "\n";
                 break;
             }
         }
         return assets.string();
     }},
    {"OtherBuild",
     [](const fs::path& replay, const fs::path&) {
         std::ifstream in(replay);
         std::string text((std::istreambuf_iterator<char>(in)), {});
         const std::string build = "\"build\":\"" + app::BuildId() + "\"";
         text.replace(text.find(build), build.size(), "\"build\":\"another\"");
         std::ofstream(replay) << text;
         return std::string(MF_ASSETS_DIR);
     }},
};

class ForeignReplayTest : public ReplayTest, public ::testing::WithParamInterface<Foreign> {};

TEST_P(ForeignReplayTest, IsRefusedWithStatus2) {
    const fs::path replay = _folder / "session.replay.jsonl";
    Record(replay);
    const std::string assets = GetParam().make(replay, _folder);
    std::vector<std::string> printed;
    EXPECT_EQ(Replay(replay, assets, printed), 2);
    EXPECT_TRUE(printed.empty());
}

INSTANTIATE_TEST_SUITE_P(Replays, ForeignReplayTest, ::testing::ValuesIn(Foreigns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
