#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Autoplay.h"

namespace {

// Appends extra after the level count, then collects the pointers, since growing args can move its
// strings. A wrong status is reported without stopping the test, and the output is still returned
// for the caller's own checks.
std::string AutoplayOutput(const std::vector<std::string>& extra, int levels = 10, int expectedStatus = 0) {
    std::vector<std::string> args = {"mergefront", "--headless", "--autoplay", std::to_string(levels)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    testing::internal::CaptureStdout();
    const int status = app::Run(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, expectedStatus) << out;
    return out;
}

// Returns the lines that begin with prefix, without their newlines. For a last line that has no
// newline, find gives npos, which min turns into the text size; at then passes the end and the
// loop stops.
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
    // Clears the folder but does not create it, so a test that writes there before the program has
    // run must create it first.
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
    // Copied before setenv, which may invalidate the text that previous points to. Afterwards
    // previous serves only to tell whether the variable was set at all.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    const std::string first = AutoplayOutput({"--seed", "1"});
    EXPECT_EQ(Lines(first, "level ").size(), 10u) << first;
    EXPECT_EQ(Lines(first, "autoplay: 10 levels").size(), 1u) << first;
    // The bot always starts a fresh player, so a second run plays the very same game.
    EXPECT_EQ(AutoplayOutput({"--seed", "1"}), first);
    EXPECT_TRUE(std::filesystem::is_empty(home));

    // An unset variable is not the same as an empty one, so it is removed again if it was missing
    // before.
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
    // Events are matched as raw text, one to a line, so the patterns depend on the exact output:
    // no spaces after colons, and action directly before adType.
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
            // Counts the levels without a claim, to be taken from the total: with 15 levels and 13
            // such lines, claims is 2.
            return line.find("wheel claimed") == std::string::npos;
        }));
    EXPECT_GT(claims, 0) << first;
    EXPECT_EQ(rewarded, claims) << first;

    // The second run goes on where the save stands: the level after a win, the same one after a loss.
    const std::string& last = played.back();
    // A last line for level 14 makes next 15 if it was won and 14 if it was lost.
    const int next = LevelNumber(last) + (last.find(": won") != std::string::npos ? 1 : 0);
    const std::string second = AutoplayOutput({"--seed", "3", "--profile", folder.string()}, 1);
    const std::vector<std::string> continued = Lines(second, "level ");
    ASSERT_EQ(continued.size(), 1u) << second;
    EXPECT_EQ(LevelNumber(continued.front()), next) << second;
}

}  // namespace

namespace {

// Parsing throws on a line that is not JSON, so when the records come from stdout, a stray printed
// line fails the test.
std::vector<nlohmann::json> ReadRecords(const std::string& text) {
    std::vector<nlohmann::json> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up later as
// missing records rather than as an error here.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Returns copies, so callers may pass a temporary list. Each record needs a "record" key, because
// indexing a const JSON object with an absent key is not allowed.
std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& records, const std::string& kind) {
    std::vector<nlohmann::json> found;
    std::copy_if(records.begin(), records.end(), std::back_inserter(found),
                 [&kind](const nlohmann::json& record) { return record["record"] == kind; });
    return found;
}

TEST_F(AutoplayRun, RecordsFollowTheLinesCountTriesAndReadTheSameOnStdout) {
    const std::filesystem::path file = folder / "records.jsonl";
    std::filesystem::create_directories(folder);
    // With a file as the target, the level lines still go to stdout, so each line can be paired
    // with the record at the same index.
    const std::string out = AutoplayOutput({"--seed", "2", "--autoplay-json", file.string()}, 8);
    const std::vector<std::string> lines = Lines(out, "level ");
    const std::vector<nlohmann::json> records = ReadRecords(ReadFile(file));
    const std::vector<nlohmann::json> levels = OfKind(records, "level");
    ASSERT_EQ(levels.size(), lines.size()) << out;
    int previous = 0;
    int tries = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& level = levels[i];
        EXPECT_EQ(level["bot"], "default");
        EXPECT_EQ(level["seed"], 2);
        EXPECT_EQ(level["level"], LevelNumber(lines[i])) << lines[i];
        EXPECT_EQ(level["won"], lines[i].find(": won") != std::string::npos) << lines[i];
        // Tries are counted again independently: levels 4, 4, 5 in a row must carry tries 1, 2, 1.
        // Starting previous at 0 makes the first record, on level 1, a first try.
        tries = level["level"] == previous ? tries + 1 : 1;
        previous = level["level"];
        EXPECT_EQ(level["try"], tries) << level;
        EXPECT_GT(level["battle_s"].get<double>(), 0.0) << level;
        EXPECT_GE(level["top_stage"].get<int>(), 1) << level;
    }
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["record"], "end");
    EXPECT_EQ(records.back()["reason"], "levels");
    EXPECT_EQ(records.back()["played"], 8);

    // Alone on stdout the very same records come, and nothing else.
    EXPECT_EQ(AutoplayOutput({"--seed", "2", "--autoplay-json", "-"}, 8), ReadFile(file));
}

// What each kind of player does, read back from its records and the events its game sent.
struct PlayerCase {
    // The checks are plain function pointers, so the lambdas given for them cannot capture
    // anything.
    const char* bot;
    // Must hold for every level record of the run.
    bool (*plays)(const nlohmann::json& level);
    // Units bought with coins, by kind, over the run.
    bool (*buys)(int melee, int range);
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlayerTypes : public AutoplayRun, public testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerTypes, PlayAsTheirTypeSays) {
    const PlayerCase& player = GetParam();
    // Records are read from stdout, while purchases are read from the events file, which is why
    // the run needs a profile folder too.
    const std::string out = AutoplayOutput(
        {"--seed", "3", "--bot", player.bot, "--profile", folder.string(), "--autoplay-json", "-"}, 9);
    const std::vector<nlohmann::json> levels = OfKind(ReadRecords(out), "level");
    ASSERT_EQ(levels.size(), 9u) << out;
    for (const nlohmann::json& level : levels) {
        EXPECT_EQ(level["bot"], player.bot);
        EXPECT_TRUE(player.plays(level)) << level;
    }
    int melee = 0;
    int range = 0;
    std::istringstream events(ReadFile(folder / "events.jsonl"));
    for (std::string line; std::getline(events, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // A resource event whose currency is not RangeUnit counts as melee.
        if (event["kind"] == "resource") {
            (event["currency"] == "RangeUnit" ? range : melee) += 1;
        }
    }
    EXPECT_TRUE(player.buys(melee, range)) << melee << " melee, " << range << " ranged";
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, PlayerTypes,
    testing::Values(
        // The introductory tutorial asks for the merges of levels 2 and 3 whoever plays.
        PlayerCase{"no-merge", [](const nlohmann::json& l) { return l["level"] <= 3 || l["merges"] == 0; },
                   [](int melee, int range) { return melee + range > 0; }},
        // The tutorial's last step is a ranged purchase.
        PlayerCase{"one-kind", [](const nlohmann::json& l) { return l["won"].is_boolean(); },
                   [](int melee, int range) { return range <= 1 && melee > 2; }},
        PlayerCase{"no-videos",
                   [](const nlohmann::json& l) { return l["videos"] == 0 && l["claim_tapped"] == false; },
                   [](int melee, int range) { return melee > 0 && range > 1; }},
        // A claim plays no video while the wheel's video is not ready, so only the tap is certain.
        PlayerCase{"always-claim",
                   [](const nlohmann::json& l) {
                       // A claim that went through must have played at least one video; an
                       // unclaimed wheel passes with any number of videos.
                       return l["claim_tapped"] == true && (l["claimed"] == false || l["videos"] >= 1);
                   },
                   [](int melee, int range) { return melee > 0 && range > 1; }}),
    [](const testing::TestParamInfo<PlayerCase>& info) {
        // Test names may not contain dashes, so no-merge becomes nomerge.
        std::string name = info.param.bot;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

TEST_F(AutoplayRun, StopsAfterTheLastLevelAskedForOrAtAWall) {
    // 40 levels is only a ceiling here. The end reason "through" instead of "levels" shows that
    // the level limit stopped the run, not the count.
    const std::vector<nlohmann::json> through =
        ReadRecords(AutoplayOutput({"--seed", "3", "--through-level", "3", "--autoplay-json", "-"}, 40));
    const std::vector<nlohmann::json> won = OfKind(through, "level");
    ASSERT_FALSE(won.empty());
    EXPECT_EQ(won.back()["level"], 3);
    EXPECT_EQ(won.back()["won"], true);
    EXPECT_EQ(through.back()["reason"], "through");

    // Without merges the army soon meets a level it cannot beat.
    const std::vector<nlohmann::json> walled = ReadRecords(
        AutoplayOutput({"--seed", "3", "--bot", "no-merge", "--max-tries", "2", "--autoplay-json", "-"}, 40));
    const std::vector<nlohmann::json> walls = OfKind(walled, "wall");
    ASSERT_EQ(walls.size(), 1u);
    const std::vector<nlohmann::json> played = OfKind(walled, "level");
    ASSERT_GE(played.size(), 2u);
    // With --max-tries 2 the last two levels played must be losses at the wall. The size check
    // above also keeps size() - 2 from wrapping around, as it is unsigned.
    for (size_t i = played.size() - 2; i < played.size(); ++i) {
        EXPECT_EQ(played[i]["level"], walls[0]["level"]);
        EXPECT_EQ(played[i]["won"], false);
    }
    EXPECT_EQ(played.back()["try"], 2);
    EXPECT_EQ(walls[0]["tries"], 2);
    EXPECT_EQ(walled.back()["reason"], "wall");
}

// The drone upgrade scales in from nothing: a player who wants it waits for its window to open and
// gets it, one who watches no videos declines it, and the records say which; the wheel's answer too.
TEST_F(AutoplayRun, OffersAreAnsweredByThePlayerTypeOnceTheirWindowHasOpened) {
    struct Case {
        const char* bot;
        const char* droneUpgrade;
        const char* wheel;  // the answer every result window gets, or none when it varies
    };
    for (const Case& player : {Case{"default", "taken", nullptr}, Case{"no-videos", "declined", "declined"},
                               Case{"always-claim", "taken", "taken"}}) {
        const std::vector<nlohmann::json> levels = OfKind(
            ReadRecords(AutoplayOutput(
                {"--seed", "4", "--bot", player.bot, "--through-level", "9", "--autoplay-json", "-"}, 30)),
            "level");
        std::vector<std::string> upgrades;
        for (const nlohmann::json& level : levels) {
            if (level["offers"].contains("drone_upgrade")) {
                upgrades.push_back(level["offers"]["drone_upgrade"]);
            }
            if (player.wheel != nullptr) {
                EXPECT_EQ(level["offers"]["wheel"], player.wheel) << player.bot << ": " << level;
            }
            EXPECT_GE(level["health_left"].get<double>(), 0.0);
            EXPECT_LE(level["health_left"].get<double>(), 1.0);
            EXPECT_EQ(level["won"].get<bool>(), level["enemy_health_left"] == 0.0) << level;
        }
        ASSERT_FALSE(upgrades.empty()) << player.bot << " was never offered the drone upgrade";
        EXPECT_EQ(upgrades.front(), player.droneUpgrade) << player.bot;
        // A taken upgrade is never offered again.
        if (upgrades.front() == std::string("taken")) {
            EXPECT_EQ(upgrades.size(), 1u) << player.bot;
        }
    }
}

// A level record's start state plays that level again from the very board the player had, and as the
// level's scene found it: the seventh level's free unit is offered again.
TEST_F(AutoplayRun, ALevelsStartStatePlaysTheSameLevelAgain) {
    const std::vector<nlohmann::json> levels = OfKind(
        ReadRecords(AutoplayOutput({"--seed", "5", "--through-level", "7", "--autoplay-json", "-"}, 20)),
        "level");
    ASSERT_GE(levels.size(), 7u);
    const nlohmann::json& seventh = levels.back();
    ASSERT_EQ(seventh["level"], 7);
    ASSERT_EQ(seventh["offers"].value("free_unit", ""), "taken") << seventh;
    std::filesystem::create_directories(folder);
    const std::filesystem::path state = folder / "start.json";
    std::ofstream(state) << seventh["start"].dump();
    const std::vector<nlohmann::json> again =
        OfKind(ReadRecords(AutoplayOutput(
                   {"--seed", "5", "--start-state", state.string(), "--autoplay-json", "-"}, 1)),
               "level");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["level"], 7);
    EXPECT_EQ(again[0]["index"], seventh["index"]);
    EXPECT_EQ(again[0]["balance_start"], seventh["balance_start"]);
    EXPECT_EQ(again[0]["start"], seventh["start"]);
    EXPECT_EQ(again[0]["offers"].value("free_unit", ""), "taken") << again[0];

    std::ofstream(state) << "[1, 2]";
    AutoplayOutput({"--start-state", state.string()}, 1, 2);
}

TEST_F(AutoplayRun, ABattleThatNeverEndsIsRecordedAsCutOffAndEndsTheRun) {
    // The first level's enemy has as much health as the weakest damage may fell (20,000 of its own hits of
    // 7) and fires once at most: the battle can end, but long after the bot gives up on it.
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(MF_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    nlohmann::json units = nlohmann::json::parse(ReadFile(assets / "content" / "units.json"));
    nlohmann::json levels = nlohmann::json::parse(ReadFile(assets / "content" / "levels.json"));
    nlohmann::json& enemy = levels["levels"][0]["enemies"][0];
    for (nlohmann::json unit : units["units"]) {
        if (unit["name"] == enemy["unit"]) {
            unit["name"] = "Endless";
            unit["icon"] = "Endless";
            unit["health"] = 140000;
            unit["damage"] = 7.0;
            unit["attackSpeed"] = 1e6;
            unit["nextStage"] = nullptr;
            units["units"].push_back(unit);
            break;
        }
    }
    enemy["unit"] = "Endless";
    // It stands on the very bound of the rule, which a level's factor below 1 on its enemies' damage would
    // cross: those levels play their units as they are here.
    for (nlohmann::json& level : levels["levels"]) {
        level.erase("enemyHealthScale");
        level.erase("enemyDamageScale");
    }
    std::ofstream(assets / "content" / "units.json") << units.dump();
    std::ofstream(assets / "content" / "levels.json") << levels.dump();

    const std::vector<nlohmann::json> records = ReadRecords(
        AutoplayOutput({"--seed", "1", "--assets", assets.string(), "--autoplay-json", "-"}, 3, 1));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["record"], "stuck");
    EXPECT_EQ(records[0]["level"], 1);
    EXPECT_EQ(records[0]["try"], 1);
    EXPECT_EQ(records[0]["where"], "battle");
    EXPECT_GE(records[0]["battle_s"].get<double>(), app::Autoplay::MaxBattleSeconds);
    EXPECT_EQ(records[1]["reason"], "stuck");
    EXPECT_EQ(records[1]["played"], 0);
}

}  // namespace
