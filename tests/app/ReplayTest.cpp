// Replays: a session the bot played through the pointer, recorded, plays back headless without the bot
// to the very state it ended in; a replay made with other game data or by another build is refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/ReplayPlatform.h"
#include "app/ReplayRecorder.h"
#include "app/Replays.h"
#include "app/SessionWatchdog.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/TextInput.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs of the test program apart, and the test name keeps the
        // tests of one run apart. For the parameterised test the name holds a slash, so the path
        // is two levels deep and needs create_directories.
        _folder =
            fs::temp_directory_path() / ("mergefront-replay-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would add its files to the ones the
        // tests count. Removing a path that does not exist is no error.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Reads back what a run printed into a stream that is still open; closing it stays with the
    // caller. Lines come without their newline, and one longer than 4095 characters would come
    // back in pieces.
    static std::vector<std::string> Lines(std::FILE* file) {
        std::vector<std::string> lines;
        // The run left the position at the end of what it wrote, and C wants a reposition between
        // writing and reading the same stream.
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
        // A temporary file has no name to reopen and is gone once closed, so its lines are read
        // before the fclose.
        std::FILE* out = std::tmpfile();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(app::RunAutoplay(options, nullptr, out), 0);
        const std::vector<std::string> lines = Lines(out);
        std::fclose(out);
        // The state is the last line printed. With no output the result is an empty string, which
        // fails the caller's prefix check instead of calling back() on an empty vector.
        return lines.empty() ? std::string() : lines.back();
    }

    // Plays the replay back; its exit status, and its printed lines in `printed`.
    static int Replay(const fs::path& replay, const std::string& assets, std::vector<std::string>& printed) {
        // No seed and no autoplay count are set here: what the session was has to come out of the
        // replay itself.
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
    // rfind with position 0 can match only at the start, so this is a prefix test. It is fatal
    // because a missing state line leaves nothing to compare the playback with.
    ASSERT_EQ(state.rfind("state ", 0), 0u) << state;

    std::ifstream in(replay);
    // The extra parentheses keep this from being parsed as the declaration of a function named
    // text.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"down\":true"), std::string::npos) << "the bot played through the pointer";
    EXPECT_NE(text.find("\"end\":"), std::string::npos);

    std::vector<std::string> printed;
    EXPECT_EQ(Replay(replay, MF_ASSETS_DIR, printed), 0);
    // Comparing the whole list also fails on an extra line: playback prints the state line and
    // nothing else.
    EXPECT_EQ(printed, std::vector<std::string>{state});
}

// A session's replay replaces the last one, unless that one never ended (a crash, a stall the game
// was killed in): that one is kept under a name that says so.
TEST_F(ReplayTest, TheSessionReplayKeepsTheLastOneThatNeverEnded) {
    struct Case {
        const char* last;  // the last session's replay
        bool kept;
    };
    // In order: a session closed by its end line, one whose lines are whole but lack the end, and
    // one cut off in the middle of a line. The last must be kept as well, though its final line is
    // not valid JSON.
    const Case cases[] = {
        {"{\"replay\":1}\n{\"f\":3,\"down\":true}\n{\"end\":9,\"state\":\"state 1\"}\n", false},
        {"{\"replay\":1}\n{\"f\":3,\"down\":true}\n", true},
        {"{\"replay\":1}\n{\"f\":3,\"do", true},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty folder, or the crash file kept for the second case would
        // be counted again in the third.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before OpenSessionReplay looks at it.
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
        // A kept replay must hold the old bytes unchanged, the torn line included; an ended one
        // must leave no crash file at all.
        EXPECT_EQ(crashes, c.kept ? std::vector<std::string>{c.last} : std::vector<std::string>{}) << c.last;
        EXPECT_EQ(fs::file_size(_folder / app::LastReplayName), 0u) << "a fresh replay for the new session";
    }
}

// Every input the game consumes comes back frame by frame: the pointer (a press and release between
// two frames included), the mouse wheel, typed text and the keys a text field takes.
TEST_F(ReplayTest, EveryInputPlaysBackInItsFrame) {
    struct Frame {
        std::optional<glm::vec2> press;  // pressed here before the frame
        bool release = false;
        bool tap = false;  // pressed and released before the frame
        glm::vec2 scroll{0.0f};
        std::vector<engine::TextInput::Entry> typed;
    };
    using Kind = engine::TextInput::Kind;
    // The idle frames, 1 and 6, check that frames without input still count. Frame 3 presses at a
    // new spot with no release since frame 2. Frame 4 types a non-ASCII letter and a quote, which
    // must survive the JSON text, and frame 8 types something that looks like a replay line
    // itself.
    const Frame frames[] = {
        {std::nullopt, false, false, {}, {}},
        {glm::vec2(10.0f, 20.0f), false, false, {}, {}},
        {glm::vec2(30.0f, 40.0f), false, false, {0.0f, 2.0f}, {}},
        {std::nullopt,
         false,
         false,
         {},
         {{Kind::Text, "12"}, {Kind::Backspace, {}}, {Kind::Text, "\u00e9\""}}},
        {std::nullopt, true, false, {-1.0f, 0.0f}, {{Kind::Submit, {}}}},
        {std::nullopt, false, false, {}, {}},
        {glm::vec2(5.0f, 6.0f), false, true, {}, {}},
        {std::nullopt, false, false, {}, {{Kind::Text, "{\"f\":1}"}}},
    };

    // What the game can read of the input in one frame. The defaulted comparison is exact on the
    // floats too, so positions and scroll must come through the file without any rounding.
    struct Seen {
        glm::vec2 at;
        bool down, wentDown, wentUp;
        glm::vec2 scroll;
        std::vector<std::pair<Kind, std::string>> typed;
        bool operator==(const Seen&) const = default;
    };
    // Used after the Poll of both the recording and the playback, so the two lists are gathered in
    // the same way and can be compared entry by entry.
    const auto seen = [](const engine::Input& input, engine::TextInput& typed) {
        Seen frame{input.Position(), input.IsDown(),      input.WentDown(),
                   input.WentUp(),   input.ScrollDelta(), {}};
        for (const auto& entry : typed.Take()) {
            frame.typed.emplace_back(entry.kind, entry.text);
        }
        return frame;
    };

    const fs::path path = _folder / "inputs.replay.jsonl";
    std::vector<Seen> recorded;
    {
        // Recorder, platform and input live only in this scope, so the playback below starts from
        // fresh objects and has nothing but the file to go by.
        engine::HeadlessPlatform platform;
        engine::TextInput typed;
        engine::Input input;
        std::FILE* file = std::fopen(path.c_str(), "w");
        app::ReplayRecorder recorder(platform, file, {{"replay", app::ReplayFile::Version}},
                                     platform.FrameStep(), &typed);
        for (const Frame& frame : frames) {
            // Press comes before release, so a tap puts both between the same two polls. Frame 7
            // does this at (5, 6).
            if (frame.press) {
                platform.Press(*frame.press);
            }
            if (frame.release || frame.tap) {
                platform.Release();
            }
            platform.Scroll(frame.scroll);
            for (const auto& entry : frame.typed) {
                entry.kind == Kind::Text
                    ? typed.Type(entry.text)
                    : (entry.kind == Kind::Backspace ? typed.Backspace() : typed.Submit());
            }
            // The delta is taken before the poll, in the same order as in the playback loop below.
            recorder.NextFrameDelta();
            recorder.Poll(input);
            recorded.push_back(seen(input, typed));
        }
        // The recorder writes through the stream the test opened, so it has to finish before the
        // fclose.
        recorder.Finish("state 1");
        std::fclose(file);
    }
    std::string problem;
    const std::optional<app::ReplayFile> replay = app::ReplayFile::Read(path.string(), problem);
    ASSERT_TRUE(replay.has_value()) << problem;
    engine::TextInput typed;
    app::ReplayPlatform platform(*replay, &typed);
    engine::Input input;
    std::vector<Seen> played;
    // The loop is given no frame count; the platform itself says when the replay is over. The size
    // check below therefore also catches a playback that stops early or runs on.
    while (!platform.ShouldQuit()) {
        platform.NextFrameDelta();
        platform.Poll(input);
        played.push_back(seen(input, typed));
    }
    // Fatal, since the loop below indexes both lists with the same i.
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_TRUE(played[i] == recorded[i]) << "frame " << i + 1;
    }
    EXPECT_TRUE(recorded[6].wentDown && recorded[6].wentUp) << "the tap between two frames";
}

// A replay holding what no recorder writes is refused with the line and the field, never played.
TEST_F(ReplayTest, ABrokenReplayNamesItsLineAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 0: empty"},
        {"{\"replay\":2}\n", "line 1: not a replay of version 1"},
        {"\n{\"f\":1}\n", "line 2: not a replay of version 1"},
        {"{\"replay\":1,\"seed\":\"7\"}\n", "line 1: seed: "},
        {"{\"replay\":1,\"seed\":-7}\n", "line 1: seed: "},
        {"{\"replay\":1,\"screen\":[100000,10]}\n", "line 1: screen: "},
        {"{\"replay\":1,\"locales\":[\"de\",3]}\n", "line 1: locales: "},
        {"{\"replay\":1}\n[1]\n", "line 2: not a JSON object"},
        {"{\"replay\":1}\n{\"f\":2}\n{\"f\":2}\n", "line 3: frame 2 comes after frame 2"},
        {"{\"replay\":1}\n{\"f\":1,\"at\":[1]}\n", "line 2: at: "},
        {"{\"replay\":1}\n{\"f\":1,\"scroll\":[0,\"up\"]}\n", "line 2: scroll: "},
        {"{\"replay\":1}\n{\"f\":1,\"down\":1}\n", "line 2: down: "},
        {"{\"replay\":1}\n{\"f\":1,\"dt\":-1}\n", "line 2: dt: "},
        {"{\"replay\":1}\n{\"f\":1,\"typed\":\"12\"}\n", "line 2: typed: "},
        {"{\"replay\":1}\n{\"f\":1,\"typed\":[{\"key\":\"Escape\"}]}\n", "line 2: typed: "},
        {"{\"replay\":1}\n{\"f\":1,\"typed\":[{\"text\":12}]}\n", "line 2: typed: "},
        {"{\"replay\":1}\n{\"f\":1}\n{\"end\":\"x\"}\n", "line 3: "},
    };
    const fs::path path = _folder / "broken.replay.jsonl";
    for (const Case& c : cases) {
        std::ofstream(path) << c.text;
        std::string problem;
        EXPECT_FALSE(app::ReplayFile::Read(path.string(), problem).has_value()) << c.text;
        EXPECT_EQ(problem.rfind(c.error, 0), 0u) << c.text << " gave " << problem;
    }
}

// Saved values no store holds stop the replay with status 2 before it plays.
TEST_F(ReplayTest, AStartNoSaveHoldsIsRefused) {
    const fs::path path = _folder / "start.replay.jsonl";
    // 4294967296 is 2 to the power of 32: cut down to 32 bits it would become 0 and pass for an
    // ordinary level, and so would its negative. 1e300 is a valid double but beyond any 64-bit
    // integer. The last two have a wrong type, inside the object and in place of it.
    for (const char* start : {"{\"Balance\":1e300}", "{\"LevelIndex\":4294967296}",
                              "{\"LevelIndex\":-4294967296}", "{\"Name\":[1]}", "[]"}) {
        // Build and content are the real ones, so the refusal comes from the start values and not
        // from the checks that ForeignReplayTest covers.
        nlohmann::ordered_json header = {{"replay", app::ReplayFile::Version},
                                         {"build", app::BuildId()},
                                         {"content", app::ContentHash(MF_ASSETS_DIR)},
                                         {"start", nlohmann::json::parse(start)}};
        std::ofstream(path) << header.dump() << "\n{\"f\":1}\n";
        std::vector<std::string> printed;
        EXPECT_EQ(Replay(path, MF_ASSETS_DIR, printed), 2) << start;
        EXPECT_TRUE(printed.empty()) << start;
    }
}

// Kept replays never replace each other, however many come in one second.
TEST_F(ReplayTest, ReplaysKeptInTheSameSecondAllStay) {
    const fs::path last = _folder / app::LastReplayName;
    std::vector<std::string> kept;
    for (const char* text : {"one", "two", "three"}) {
        std::ofstream(last) << text;
        // Every file is dated one hour back, so the three write times differ by no more than the
        // time the loop takes.
        fs::last_write_time(last, fs::file_time_type::clock::now() - std::chrono::hours(1));
        const std::optional<fs::path> name = app::KeepReplay(last, "crash");
        ASSERT_TRUE(name.has_value());
        // KeepReplay moves the file instead of copying it, which frees the name for the next
        // round.
        EXPECT_FALSE(fs::exists(last));
        kept.push_back(name->filename().string());
    }
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_NE(kept[1], kept[2]);
    EXPECT_NE(kept[0], kept[2]);
    std::vector<std::string> texts;
    for (const std::string& name : kept) {
        std::ifstream in(_folder / name);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each name is read back in the order it was handed out, so a replay that had replaced an
    // earlier one would show its text twice.
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
}

// A session that stops making frames, unpaused, keeps its replay as stall-<time> at once; the game
// writing it goes on writing there.
TEST_F(ReplayTest, AStalledSessionKeepsItsReplayAsAStall) {
    using Clock = app::SessionWatchdog::Clock;
    struct Case {
        const char* name;
        bool paused;
        Clock::duration quiet;  // since the last frame
        bool stalled;
    };
    // The watchdog below gets a limit of 10 seconds: 9 quiet seconds are under it and 11 are over
    // it, while a paused game may be quiet for 60.
    const Case cases[] = {
        {"frames keep coming", false, std::chrono::seconds(9), false},
        {"no frame", false, std::chrono::seconds(11), true},
        {"paused", true, std::chrono::seconds(60), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        std::FILE* file = app::OpenSessionReplay(_folder);
        ASSERT_NE(file, nullptr);
        std::fputs("{\"replay\":1}\n", file);
        // Without the flush the header could still sit in the stream's buffer when the watchdog
        // keeps the file.
        std::fflush(file);
        {
            engine::Engine engine;
            engine.NotifyPause(c.paused);
            engine::HeadlessPlatform platform;
            app::SessionWatchdog watchdog(engine, _folder / app::LastReplayName, std::chrono::seconds(10));
            engine.Step(platform.NextFrameDelta());
            const Clock::time_point frame = Clock::now();
            // Check is handed a made-up time, so the case needs no real waiting, and the
            // watchdog's own thread is not started here.
            EXPECT_EQ(watchdog.Check(frame + c.quiet), c.stalled);
            EXPECT_EQ(watchdog.Check(frame + c.quiet), c.stalled) << "and once kept, kept once";
            EXPECT_EQ(watchdog.Kept().has_value(), c.stalled);
        }
        // The stream still refers to the same file after its rename, so this line must turn up in
        // the stall file behind the header.
        std::fputs("{\"f\":1}\n", file);
        std::fclose(file);
        std::vector<std::string> stalls;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            if (entry.path().filename().string().rfind("stall-", 0) == 0) {
                std::ifstream in(entry.path());
                stalls.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        EXPECT_EQ(stalls, c.stalled ? std::vector<std::string>{"{\"replay\":1}\n{\"f\":1}\n"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(fs::exists(_folder / app::LastReplayName), !c.stalled);
    }

    // Its own thread notices: no frame ever came.
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    std::fclose(app::OpenSessionReplay(_folder));
    engine::Engine engine;
    // Declared after the engine it was given, the watchdog is destroyed before it.
    app::SessionWatchdog watchdog(engine, _folder / app::LastReplayName, std::chrono::milliseconds(20));
    watchdog.Start();
    // Waits at most 500 times 10 ms, about 5 seconds, and leaves as soon as the replay is kept, so
    // a slow machine does not fail the test.
    for (int wait = 0; wait < 500 && !watchdog.Kept().has_value(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(watchdog.Kept().has_value());
}

struct Foreign {
    const char* name;
    // Makes the replay or the game data another's; the folder of the data to replay with.
    std::string (*make)(const fs::path& replay, const fs::path& folder);
};

// The lambdas capture nothing, which lets them convert to the plain function pointer in Foreign.
const Foreign Foreigns[] = {
    {"OtherContent",
     [](const fs::path&, const fs::path& folder) {
         const fs::path assets = folder / "assets";
         fs::copy(MF_ASSETS_DIR, assets, fs::copy_options::recursive);
         for (const auto& entry : fs::recursive_directory_iterator(assets)) {
             if (entry.is_regular_file() && entry.path().extension() == ".json") {
                 // A trailing newline leaves the JSON's meaning as it was and changes only the
                 // bytes, and that alone must be enough for a refusal.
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
         // If the header did not hold the build in exactly this form, find would give npos and
         // replace would throw, so the case cannot go on with an unchanged replay.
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

// The names become part of the test names, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Replays, ForeignReplayTest, ::testing::ValuesIn(Foreigns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
