/*
 * Checks that autoplay with one seed gives the same level results headless, in a window, and in a
 * window that is resized during play. The fixture plays the seed headless first and keeps the
 * printed level lines, which both tests compare against. The second test also records its session
 * to a file and replays it twice, once headless and once in a window disturbed by clicks and
 * resizes. Both replays must print the state line computed when the recorded session ended.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/DesktopLook.h"
#include "app/GameData.h"
#include "app/GameStateHash.h"
#include "app/Options.h"
#include "app/ReplayPlatform.h"
#include "app/ReplayRecorder.h"
#include "app/Replays.h"
#include "engine/core/Engine.h"
#include "engine/core/IFrameSystem.h"
#include "engine/platform/Runner.h"
#include "engine/platform/ScriptedPlatform.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/MixerAudioBackend.h"
#include "engine/platform/sdk/HeadlessAdPresenter.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "tests/support/DesktopLeakSuppressions.h"

namespace {

// Keeps the lines that start with "level ", without their newlines. A last line with no newline
// counts too: in "a\nlevel 1" the second search finds nothing, so the end becomes the text's size,
// 9, and the next start, 10, stops the loop.
std::vector<std::string> LevelLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, 6, "level ") == 0) {
            lines.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return lines;
}

// Runs the whole program in this process and returns what it printed, with its exit code in
// `status`. The argument pointers lead into the strings of `args`, so that vector must not change
// once they are collected.
std::string RunMergefront(std::vector<std::string> args, int& status) {
    args.insert(args.begin(), "mergefront");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    testing::internal::CaptureStdout();
    status = app::Run(static_cast<int>(argv.size()), argv.data());
    return testing::internal::GetCapturedStdout();
}

class WatchedAutoplay : public testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests may use
    // `window` and `headless` without checking them.
    void SetUp() override {
        engine::DesktopSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        window = engine::DesktopPlatform::Open(settings);
        if (window == nullptr) {
            GTEST_SKIP() << "no display";
        }
        { auto mixer = engine::MixerAudioBackend::Open(); }
        test_desktop::PinLoadedLibraries();
        int status = 0;
        headless = LevelLines(RunMergefront({"--headless", "--autoplay", "3", "--seed", "5"}, status));
        ASSERT_EQ(status, 0);
        // Without this count, a run that printed no levels would match another that printed none.
        ASSERT_EQ(headless.size(), 3u);
    }

    std::unique_ptr<engine::DesktopPlatform> window;
    std::vector<std::string> headless;
};

TEST_F(WatchedAutoplay, TheWindowPrintsTheHeadlessLinesForTheSameSeed) {
    // The fixture's window has served to show that a display exists; it is closed before the
    // program runs without --headless.
    window.reset();
    int status = 0;
    const std::string out =
        RunMergefront({"--autoplay", "3", "--seed", "5", "--speed", "60", "--window", "480x640"}, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(LevelLines(out), headless) << out;
}

// Resizes the window every so many frames, whatever the bot is doing then (dragging, fighting,
// answering the result window).
class Resizer final : public engine::IFrameSystem {
public:
    // The engine is handed this object's address, so the object cannot be copied and must be
    // destroyed before the engine, which its destructor still calls.
    Resizer(engine::Engine& engine, SDL_Window* window) : _engine(engine), _window(window) {
        _engine.AddSystem(engine::FramePhase::LateUpdate, this);
    }
    ~Resizer() override { _engine.RemoveSystem(this); }
    Resizer(const Resizer&) = delete;
    Resizer& operator=(const Resizer&) = delete;

    int resizes = 0;

private:
    void Tick(engine::FramePhase, engine::Engine&) override {
        static constexpr std::pair<int, int> Sizes[] = {{960, 540}, {400, 400}, {540, 960}, {720, 1280}};
        // The first resize comes on the 97th tick and takes 960x540, the next on the 194th takes
        // 400x400, and the fifth starts the list again.
        if (++_frame % 97 == 0) {
            const auto& [width, height] = Sizes[static_cast<std::size_t>(resizes++) % std::size(Sizes)];
            SDL_SetWindowSize(_window, width, height);
        }
    }

    engine::Engine& _engine;
    SDL_Window* _window;
    int _frame = 0;
};

// The game's window as a replay shows in it, with a player who will not leave it alone: every few
// frames a click somewhere and a resize, none of which may reach the replayed game.
class MeddledWindow final : public app::IReplayWindow, public engine::IPlatform {
public:
    explicit MeddledWindow(engine::DesktopPlatform& window) : _window(window) {}

    // The replay is given this object as its platform, so its polling passes through Poll below,
    // where the meddling happens.
    engine::IPlatform& Platform() override { return *this; }
    void Resize(glm::ivec2 pixels) override {
        asked.push_back(pixels);
        _window.ResizeTo(pixels);
    }
    void Attach(engine::Engine& engine, const game::GameContent& content) override {
        // The look is built on the replay's engine and let go in Detach; Opened uses it, so it has
        // to come between the two.
        _look = std::make_unique<app::DesktopLook>(engine, content);
    }
    void Opened() override { _look->Complete(false); }
    void RequestCapture() override {}
    bool WriteCapture(const std::string&, std::string&) override { return false; }
    void Detach() override { _look.reset(); }

    glm::ivec2 ScreenSize() const override { return _window.ScreenSize(); }
    float NextFrameDelta() override { return _window.NextFrameDelta(); }
    engine::PlatformEvents Poll(engine::Input& input) override {
        ++_frame;
        // Presses and releases alternate: frame 7 presses at (259, 371) and frame 14 releases at
        // (218, 242). They enter the real window ahead of its own poll in the same frame.
        if (_frame % 7 == 0) {
            SDL_Event click{};
            click.type = _frame % 14 == 0 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = (_frame * 37) % 300;
            click.button.y = (_frame * 53) % 500;
            _window.HandleEvent(click);
        }
        // This goes straight to SDL and not through Resize, so `asked` holds the replay's own
        // requests and none of these. Frame 244, for one, makes the window 344x544.
        if (_frame % 61 == 0) {
            SDL_SetWindowSize(_window.Window(), 300 + _frame % 200, 300 + _frame % 300);
        }
        return _window.Poll(input);
    }
    void Present() override { _window.Present(); }
    void PresentUnchanged() override { _window.PresentUnchanged(); }
    bool ShouldQuit() const override { return _window.ShouldQuit(); }

    std::vector<glm::ivec2> asked;  // the sizes the replay asked the window for, in order

private:
    engine::DesktopPlatform& _window;
    std::unique_ptr<app::DesktopLook> _look;
    int _frame = 0;
};

// The screen sizes a replay's session had, in order.
std::vector<glm::ivec2> RecordedSizes(const std::string& path) {
    std::string problem;
    const auto replay = app::ReplayFile::Read(path, problem);
    std::vector<glm::ivec2> sizes;
    if (!replay) {
        return sizes;
    }
    const auto size = [](const nlohmann::json& pair) {
        return glm::ivec2(pair.at(0).get<int>(), pair.at(1).get<int>());
    };
    // The header's size opens the list, and a size recorded on frame 1 replaces it instead of
    // following it. With 1280x720 in the header, 960x540 on frame 1 and 400x400 later, the result
    // is 960x540, 400x400.
    sizes.push_back(size(replay->header.at("screen")));
    for (const nlohmann::json& line : replay->frames) {
        if (line.contains("screen")) {
            if (line.at("f").get<int>() == 1) {
                sizes.back() = size(line.at("screen"));
            } else {
                sizes.push_back(size(line.at("screen")));
            }
        }
    }
    return sizes;
}

TEST_F(WatchedAutoplay, ResizingTheWindowWhileItPlaysChangesNothingTheBotDoes) {
    app::Options options;
    options.assetsDir = MF_ASSETS_DIR;
    std::optional<app::GameData> data = app::LoadGameData(options);
    ASSERT_TRUE(data.has_value());
    engine::MemoryPreferenceStore store;
    // The profile keeps a pointer to this local store, so it is set back to null below before the
    // store goes out of scope.
    game::User::SetStore(&store);
    engine::EngineSettings settings;
    settings.seed = 5;
    std::vector<std::string> lines;
    // The session is recorded, and played back headless it ends in the state the window ended in.
    // A name of its own: other runs of this test may share the folder.
    const std::string replay = testing::TempDir() + "resized-" + std::to_string(::getpid()) + ".replay.jsonl";
    std::string state;
    {
        engine::Engine engine(settings);
        engine.AddService(std::move(data->animations));
        engine::LocalAdsSettings ads;
        ads.storeConsent = false;
        engine.AddService<engine::IAds>(std::make_unique<engine::LocalAds>(
            engine, std::move(ads), std::make_unique<engine::HeadlessAdPresenter>()));
        // Each frame counts as a sixtieth of a second however long it really took, so the speed of
        // the machine does not enter into the results.
        engine::ScriptedPlatform platform(*window, 1.0f / 60.0f, std::nullopt);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(replay.c_str(), "w"), &std::fclose);
        ASSERT_NE(file, nullptr);
        // The header takes the stored values before any frame has run, so a replay starts from
        // what the session started from. The recorder writes to `file` and is declared after it,
        // so it is gone before the file closes.
        app::ReplayRecorder recorder(platform, file.get(), app::ReplayHeader(options, engine, store.Values()),
                                     1.0f / 60.0f);
        app::DesktopLook look(engine, *data->content);
        engine::Runner runner(engine, recorder);
        game::GameScenes::Register(engine, *data->content, data->layout);
        runner.RunFrames(1);
        look.Complete();
        app::Autoplay bot(engine, platform.Pointer(), runner, 5);
        Resizer resizer(engine, window->Window());
        ASSERT_TRUE(bot.Play(3, nullptr));
        // Proves that the window really was disturbed: over ten resizes take at least 1067 frames.
        EXPECT_GT(resizer.resizes, 10);
        // The game draws at the window's last size.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->Window(), &width, &height);
        EXPECT_EQ(engine.ScreenSize(), glm::ivec2(width, height));
        for (const app::AutoplayLevel& level : bot.Results()) {
            lines.push_back(app::Autoplay::Line(level));
        }
        // The hash reads the live engine, so it is taken before this block ends, and it closes the
        // recording as well.
        state = app::StateLine(app::GameStateHash(engine, store.Values()));
        recorder.Finish(state);
    }
    game::User::SetStore(nullptr);
    EXPECT_EQ(lines, headless);

    app::Options replayed;
    replayed.assetsDir = MF_ASSETS_DIR;
    replayed.replayPath = replay;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(app::RunReplay(replayed, out), 0);
    std::rewind(out);
    char line[128] = {};
    EXPECT_NE(std::fgets(line, sizeof(line), out), nullptr);
    std::fclose(out);
    // fgets keeps the newline, hence the one added to the expected line.
    EXPECT_EQ(std::string(line), state + "\n");

    // Shown in the window, whatever the window goes through, it ends there too, and the window took
    // the session's sizes one after the other.
    MeddledWindow meddled(*window);
    out = std::tmpfile();
    EXPECT_EQ(app::RunReplay(replayed, out, {&meddled, 64.0f, {}}), 0);
    std::rewind(out);
    // A failed read would leave the headless replay's line in the buffer and let the next
    // comparison pass, so the result is checked first.
    EXPECT_NE(std::fgets(line, sizeof(line), out), nullptr);
    std::fclose(out);
    EXPECT_EQ(std::string(line), state + "\n");
    EXPECT_EQ(meddled.asked, RecordedSizes(replay));
    EXPECT_GT(meddled.asked.size(), 10u);
    std::remove(replay.c_str());
}

}  // namespace
