#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/DesktopArt.h"
#include "app/DesktopLook.h"
#include "app/DesktopText.h"
#include "app/Gallery.h"
#include "app/GameData.h"
#include "app/GameStateHash.h"
#include "app/Options.h"
#include "app/Portraits.h"
#include "app/ReplayRecorder.h"
#include "app/Replays.h"
#include "app/SessionWatchdog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/sdk/LocalSdks.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlProgramCache.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/PreferenceCommitSystem.h"
#include "engine/storage/SaveFolderLock.h"
#include "engine/ui/HouseAdPresenter.h"
#include "engine/ui/TextInput.h"
#include "game/scene/GameScenes.h"
#include "game/services/GameTexts.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

long MillisecondsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

int Validate(const Options& options) {
    const GameDataCheck result = CheckGameData(options.assetsDir);
    for (const auto& file : result.files) {
        std::printf("%s %s\n", file.ok ? "ok  " : "FAIL", file.line.c_str());
    }
    for (const auto& error : result.errors) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return result.Ok() ? 0 : 2;
}

// `data` is the game's data when it was loaded already.
int RunHeadless(const Options& options, std::optional<GameData> data = std::nullopt) {
    if (options.autoplay > 0) {
        return RunAutoplay(options);
    }
    if (!data) {
        data = LoadGameData(options);
    }
    if (!data) {
        return 2;
    }
    ProfileBinding profile = ProfileBinding::InSaveFolder(options);
    engine::Engine engine(EngineSettingsFor(options));
    engine.AddService(std::move(data->animations));
    engine::HeadlessPlatform platform({1080, 1920}, static_cast<float>(options.fixedStep));
    engine::PreferenceCommitSystem commits(engine, profile.Store());
    engine::Runner runner(engine, platform);
    engine::InstallLocalSdks(engine, {options.profileDir, options.adFill, nullptr});
    ChooseLanguage(*data, options, platform.PreferredLocales());
    game::GameScenes::Register(engine, *data->content, data->layout);

    const long frames = options.frames.value_or(DefaultHeadlessFrames);
    const int ran = runner.RunFrames(static_cast<int>(frames));
    engine.NotifyQuit();
    engine::Log::Info("mergefront: ran " + std::to_string(ran) + " headless frames");
    return 0;
}

// What the first game frame needs that no window does: the game's data and the label faces. They are
// made on another thread while the window opens, a wait spent mostly in the GL driver's loading.
struct DesktopStart {
    std::optional<GameData> data;
    engine::GlBakedFonts fonts;
    engine::PaintedSprites sprites;
};

DesktopStart PrepareDesktopStart(const Options& options) {
    DesktopStart start;
    start.data = LoadGameData(options);
    if (start.data) {
        start.fonts = engine::GlRenderer::BakeDefaultFonts();
        start.sprites = PaintGameSprites(*start.data->content);
    }
    return start;
}

// The player's run: a window, the GL renderer, real frame times. Without --frames it runs until the
// window closes; with --screenshot the last frame is written as a PNG.
// `holdsSaveFolder`: this process took the save folder's lock, so it alone writes the folder's caches.
int RunDesktop(const Options& options, engine::DesktopPlatform& platform, Clock::time_point started,
               DesktopStart start, bool holdsSaveFolder) {
    std::optional<GameData>& data = start.data;
    if (!data) {
        return 2;
    }
    ProfileBinding profile = ProfileBinding::InSaveFolder(options);
    engine::EngineSettings settings = EngineSettingsFor(options);
    settings.screenSize = platform.ScreenSize();
    int status = 0;
    {
        engine::Engine engine(settings);
        engine.AddService(std::move(data->animations));
        // The battlefield's navigation mesh is kept in the save folder, so a start does not bake it.
        engine.AddService(std::make_unique<engine::NavMeshCache>(std::filesystem::path(options.profileDir) /
                                                                 "navmesh.bin"));
        engine::PreferenceCommitSystem commits(engine, profile.Store());
        // The linked shaders of the last start, kept in the save folder for this driver.
        engine::GlProgramCache programs(std::filesystem::path(options.profileDir) / "programs.bin",
                                        holdsSaveFolder);
        const bool capture = !options.screenshotPath.empty();
        const int frames = options.frames.has_value() ? static_cast<int>(*options.frames) : -1;
        const int opening = frames < 0 ? 2 : std::min(frames, 2);
        // The renderer's GL half (programs, textures, faces, a first draw of each shader state) is made
        // on another thread, which takes the context, while this one sets the game up and steps its
        // unshown first frame; a driver compiling at first draw then does it off this thread.
        std::future<std::optional<engine::GlPrepared>> preparing;
        if (opening > 1 && platform.SetContextCurrent(false)) {
            preparing = std::async(std::launch::async, [&platform, &start, &programs] {
                std::optional<engine::GlPrepared> prepared;
                if (platform.SetContextCurrent(true)) {
                    prepared = engine::GlRenderer::Prepare(std::move(start.fonts), std::move(start.sprites),
                                                           &programs);
                    platform.SetContextCurrent(false);
                }
                return prepared;
            });
        }
        std::optional<DesktopLook> look;
        if (preparing.valid()) {
            // Waited for when the first frame is drawn; the context comes back to this thread then.
            look.emplace(engine, *data->content, [&preparing, &platform, &start, &programs] {
                std::optional<engine::GlPrepared> prepared = preparing.get();
                platform.SetContextCurrent(true);
                return prepared.has_value()
                           ? std::move(*prepared)
                           : engine::GlRenderer::Prepare(std::move(start.fonts), std::move(start.sprites),
                                                         &programs);
            });
        } else {
            look.emplace(engine, *data->content, std::move(start.fonts), std::move(start.sprites), &programs);
        }
        engine::GlRenderer& renderer = look->Renderer();
        // Every session leaves its replay, to be attached to a bug report.
        const std::filesystem::path replayPath =
            options.recordPath.empty() ? std::filesystem::path(options.profileDir) / LastReplayName
                                       : std::filesystem::path(options.recordPath);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> replayFile(
            options.recordPath.empty() ? OpenSessionReplay(options.profileDir)
                                       : std::fopen(options.recordPath.c_str(), "w"),
            &std::fclose);
        const engine::PreferenceValues::Map* values = StoredValues(profile.Store());
        std::optional<ReplayRecorder> recorder;
        if (replayFile != nullptr && values != nullptr) {
            recorder.emplace(platform, replayFile.get(),
                             WindowSessionHeader(options, engine, *values, platform.PreferredLocales()), 0.0f,
                             &engine::TextInput::Of(engine));
        }
        engine::Runner runner(engine,
                              recorder.has_value() ? static_cast<engine::IPlatform&>(*recorder) : platform);
        // A session that stops making frames keeps its replay at once, before the player kills it.
        std::optional<SessionWatchdog> watchdog;
        if (recorder.has_value()) {
            watchdog.emplace(engine, replayPath);
            watchdog->Start();
        }
        ChooseLanguage(*data, options, platform.PreferredLocales());
        // House ads, the consent dialog and the banner show on the engine's own UI overlay.
        engine::InstallLocalSdks(
            engine, {options.profileDir, options.adFill,
                     std::make_unique<engine::HouseAdPresenter>(engine, game::GameHouseAdTexts())});
        ConnectTypedText(platform, engine);
        game::GameScenes::Register(engine, *data->content, data->layout);

        // The first frame steps the bootstrap scene, which loads "Main" at its end; it is neither drawn
        // nor shown (unless it is the last one asked for), so the first picture on screen is the game's.
        // Only after the second frame does the sound device open.
        for (int frame = 1; frame <= opening; ++frame) {
            if (capture && frame == frames) {
                renderer.RequestCapture();
            }
            if (frame < opening) {
                renderer.SetDrawing(false);
                runner.StepUnshown();
                renderer.SetDrawing(true);
            } else {
                runner.RunFrames(1);
            }
        }
        renderer.Ready();
        engine::Log::Info("mergefront: the game shows after " + std::to_string(MillisecondsSince(started)) +
                          " ms");
        // Once the first frame is up, so writing it never delays that frame.
        programs.Save();
        if (frames < 0 || frames > opening) {
            look->Complete();
        }

        if (frames < 0) {
            runner.Run();
        } else if (frames > opening) {
            runner.RunFrames(frames - opening - 1);
            if (capture) {
                renderer.RequestCapture();
            }
            runner.RunFrames(1);
        }
        if (frames >= 0) {
            engine.NotifyQuit();
            if (!options.screenshotPath.empty()) {
                auto frame = renderer.TakeCapture();
                std::string reason = "no frame was drawn";
                if (!frame.has_value() || !frame->WritePng(options.screenshotPath, &reason)) {
                    std::fprintf(stderr, "mergefront: screenshot: %s\n", reason.c_str());
                    status = 1;
                }
            }
        }
        watchdog.reset();
        if (recorder.has_value()) {
            recorder->Finish(StateLine(GameStateHash(engine, *values)));
        }
        DisconnectTypedText(platform);
    }
    return status;
}

// A replay shown in the game's window: the window presents it and plays its sound, and the renderer
// draws at the recorded screen size.
class DesktopReplayWindow final : public IReplayWindow {
public:
    explicit DesktopReplayWindow(engine::DesktopPlatform& platform) : _platform(platform) {}

    engine::IPlatform& Platform() override { return _platform; }
    void Resize(glm::ivec2 pixels) override { _platform.ResizeTo(pixels); }
    void Attach(engine::Engine& engine, const game::GameContent& content) override {
        _look = std::make_unique<DesktopLook>(engine, content);
    }
    void Opened() override { _look->Complete(); }
    void RequestCapture() override { _look->Renderer().RequestCapture(); }
    bool WriteCapture(const std::string& path, std::string& reason) override {
        auto frame = _look->Renderer().TakeCapture();
        return frame.has_value() && frame->WritePng(path, &reason);
    }
    void Detach() override { _look.reset(); }

private:
    engine::DesktopPlatform& _platform;
    std::unique_ptr<DesktopLook> _look;
};

// `--replay FILE`: in a window unless headless or there is no display.
int RunReplayShown(const Options& options) {
    if (!options.headless) {
        engine::DesktopSettings desktop;
        desktop.windowSize = {options.windowWidth, options.windowHeight};
        desktop.title = game::GameTitle;
        // The replay keeps its own pace: its recorded frame times. A screenshot needs no visible window.
        desktop.vsync = false;
        desktop.hidden = !options.screenshotPath.empty();
        std::string reason;
        if (auto platform = engine::DesktopPlatform::Open(desktop, &reason)) {
            platform->SetMaxFramesPerSecond(options.maxFramesPerSecond.value_or(0));
            DesktopReplayWindow window(*platform);
            return RunReplay(options, stdout, {&window, options.speed, {}});
        }
        engine::Log::Info("mergefront: " + reason + "; replaying headless");
    }
    return RunReplay(options);
}

// The gallery and the portraits need a window, hidden, at the asked size.
int RunHidden(const Options& options, const char* what,
              int (*run)(const Options&, engine::DesktopPlatform&)) {
    engine::DesktopSettings desktop;
    desktop.windowSize = {options.windowWidth, options.windowHeight};
    desktop.title = game::GameTitle;
    desktop.hidden = true;
    desktop.vsync = false;
    std::string reason;
    auto platform = engine::DesktopPlatform::Open(desktop, &reason);
    if (platform == nullptr) {
        std::fprintf(stderr, "mergefront: %s: %s\n", what, reason.c_str());
        return 2;
    }
    return run(options, *platform);
}

// Takes the save folder for this process, or says who has it. Only a run that plays in the folder takes
// it: the gallery and the bot without --profile play saves in memory, and --validate reads no save.
bool OwnSaveFolder(const Options& options, std::optional<engine::SaveFolderLock>& lock) {
    if (options.autoplay > 0 && !options.profileGiven) {
        return true;
    }
    lock.emplace(options.profileDir);
    switch (lock->GetState()) {
        case engine::SaveFolderLock::State::Owned:
            if (!lock->Problem().empty()) {
                engine::Log::Warning("mergefront: " + lock->Problem());
            }
            return true;
        case engine::SaveFolderLock::State::InUse: {
            const std::string owner =
                lock->Owner().has_value() ? "process " + std::to_string(*lock->Owner()) : "another process";
            std::fprintf(stderr,
                         "mergefront: the save folder %s is in use by %s, another copy of the game; close "
                         "that one first (or play with another --profile)\n",
                         std::filesystem::absolute(options.profileDir).c_str(), owner.c_str());
            return false;
        }
        case engine::SaveFolderLock::State::Unavailable:
            engine::Log::Warning("mergefront: cannot lock the save folder (" + lock->Problem() +
                                 "); a second copy of the game would not be stopped");
            return true;
    }
    return true;
}

}  // namespace

int Run(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    Options options;
    if (auto exit = ParseOptions(argc, argv, options)) {
        return *exit;
    }
    if (options.validate) {
        return Validate(options);
    }
    if (!options.replayPath.empty()) {
        return RunReplayShown(options);
    }
    if (!options.screensDir.empty()) {
        return RunHidden(options, "screens", RunGallery);
    }
    if (!options.portraitsDir.empty()) {
        return RunHidden(options, "portraits", RunPortraits);
    }
    // Held until the run ends, after the store's last commit.
    std::optional<engine::SaveFolderLock> saveFolder;
    if (!OwnSaveFolder(options, saveFolder)) {
        return SaveFolderInUseStatus;
    }
    if (!options.headless) {
        engine::DesktopSettings desktop;
        desktop.windowSize = {options.windowWidth, options.windowHeight};
        desktop.title = game::GameTitle;
        // A screenshot run needs no visible window.
        desktop.hidden = !options.screenshotPath.empty();
        // A watched bot keeps its own pace, which --speed may set faster than the display's.
        desktop.vsync = options.autoplay == 0;
        std::future<DesktopStart> start;
        if (options.autoplay == 0) {
            start = std::async(std::launch::async, [&options] { return PrepareDesktopStart(options); });
        }
        std::string reason;
        if (auto platform = engine::DesktopPlatform::Open(desktop, &reason)) {
            // Never faster than the display shows: where vsync does not block (some drivers, virtual
            // displays) the window would otherwise draw hundreds of frames a second for nothing. A
            // watched bot keeps its own pace unless a cap is asked for.
            const int displayRate = options.autoplay > 0 ? 0 : platform->DisplayRefreshRate();
            platform->SetMaxFramesPerSecond(options.maxFramesPerSecond.value_or(displayRate));
            return options.autoplay > 0
                       ? RunAutoplay(options, nullptr, stdout, {}, platform.get())
                       : RunDesktop(options, *platform, started, start.get(),
                                    saveFolder.has_value() &&
                                        saveFolder->GetState() == engine::SaveFolderLock::State::Owned);
        }
        engine::Log::Info("mergefront: " + reason + "; running headless");
        if (start.valid()) {
            DesktopStart prepared = start.get();
            if (!prepared.data) {
                return 2;
            }
            return RunHeadless(options, std::move(prepared.data));
        }
    }
    return RunHeadless(options);
}

}  // namespace app
