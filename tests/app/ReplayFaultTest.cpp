// A session that crashes keeps its replay, and the replay, played again, reaches the very fault at the
// very frame: here a fault the test builds into its game (it aborts the first frame the balance is
// 1500), reached through the developer panel by taps, typed text and keys.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/GameData.h"
#include "app/GameStateHash.h"
#include "app/Options.h"
#include "app/ReplayRecorder.h"
#include "app/Replays.h"
#include "engine/core/Engine.h"
#include "engine/core/IFrameSystem.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "game/profile/User.h"
#include "game/scene/ExtrasScene.h"
#include "game/scene/GameScenes.h"

namespace {

namespace fs = std::filesystem;

// The crafted fault: the first frame that ends with a balance of 1500 aborts, naming the frame and the
// state the game was in.
class FaultAtBalance final : public engine::IFrameSystem {
public:
    // The message goes to `note` as well, for the test to compare.
    FaultAtBalance(engine::Engine& engine, fs::path note) : _engine(engine), _note(std::move(note)) {
        _engine.AddSystem(engine::FramePhase::LateUpdate, this);
    }
    ~FaultAtBalance() override { _engine.RemoveSystem(this); }
    FaultAtBalance(const FaultAtBalance&) = delete;
    FaultAtBalance& operator=(const FaultAtBalance&) = delete;

private:
    void Tick(engine::FramePhase, engine::Engine& engine) override {
        ++_frame;
        if (game::User::Balance() != 1500.0f) {
            return;
        }
        const engine::PreferenceValues::Map* values = app::StoredValues(*game::User::Store());
        const std::string state =
            values != nullptr ? app::StateLine(app::GameStateHash(engine, *values)) : "";
        const std::string message =
            "fault: the balance is 1500 at frame " + std::to_string(_frame) + ", " + state;
        std::ofstream(_note) << message;
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }

    engine::Engine& _engine;
    fs::path _note;
    int _frame = 0;
};

app::Options SessionOptions() {
    app::Options options;
    options.headless = true;
    options.seed = 11;
    options.seedGiven = true;
    options.assetsDir = MF_ASSETS_DIR;
    options.devTools = true;
    return options;
}

// The player's session: open the developer panel, type "15x", take the x back, type "00", submit,
// apply. It never comes back: the fault aborts it.
void PlayIntoTheFault(const fs::path& replay, const fs::path& note) {
    const app::Options options = SessionOptions();
    std::optional<app::GameData> data = app::LoadGameData(options);
    if (!data) {
        std::exit(3);
    }
    engine::MemoryPreferenceStore store;
    game::User::SetStore(&store);
    game::User::SetTutorStage(-1);
    engine::Engine engine(app::EngineSettingsFor(options));
    engine.AddService(std::move(data->animations));
    app::InstallInMemoryAds(engine, options.adFill);
    engine::HeadlessPlatform platform;
    std::FILE* file = std::fopen(replay.c_str(), "w");
    engine::TextInput& typed = engine::TextInput::Of(engine);
    app::ReplayRecorder recorder(platform, file, app::ReplayHeader(options, engine, store.Values()),
                                 platform.FrameStep(), &typed);
    engine::Runner runner(engine, recorder);
    game::GameScenes::Register(engine, *data->content, data->layout);
    FaultAtBalance fault(engine, note);
    runner.RunFrames(30);
    const auto tap = [&](const char* control) {
        engine::EventSystem* events = engine::EventSystem::Current(engine);
        engine::RectTransform* rect = events != nullptr ? events->FindControl(control) : nullptr;
        if (rect == nullptr) {
            std::fprintf(stderr, "no control %s\n", control);
            std::exit(4);
        }
        platform.Press(rect->ScreenRect().Center());
        runner.RunFrames(1);
        platform.Release();
        runner.RunFrames(5);
    };
    for (int i = 0; i < data->layout.extras.cheatMenu.openTaps; ++i) {
        tap(game::ExtrasScene::CheatMenuOpenerName);
    }
    tap("CheatGoldField");
    typed.Type("15x");
    runner.RunFrames(1);
    typed.Backspace();
    typed.Type("00");
    typed.Submit();
    runner.RunFrames(3);
    tap("CheatGoldButton");
    std::exit(5);  // the fault did not come
}

class ReplayDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("mergefront-fault-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        game::User::SetStore(nullptr);
        fs::remove_all(_folder);
    }

    fs::path _folder;
};

TEST_F(ReplayDeathTest, ACrashedSessionReplaysToTheSameFaultAtTheSameFrame) {
    const fs::path replay = _folder / app::LastReplayName;
    EXPECT_DEATH(PlayIntoTheFault(replay, _folder / "recorded.txt"),
                 "fault: the balance is 1500 at frame [0-9]+, state [0-9a-f]+");
    std::ifstream note(_folder / "recorded.txt");
    const std::string recorded((std::istreambuf_iterator<char>(note)), {});

    // The replay holds every frame up to the fault's and no end; the kept crash is the one a player
    // attaches.
    std::ifstream in(replay);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        last = line;
    }
    ASSERT_EQ(last.rfind("{\"f\":", 0), 0u) << last;
    const int frame = std::stoi(last.substr(5));
    in.close();
    std::FILE* next = app::OpenSessionReplay(_folder);
    ASSERT_NE(next, nullptr);
    std::fclose(next);
    std::optional<fs::path> crash;
    for (const auto& entry : fs::directory_iterator(_folder)) {
        if (entry.path().filename().string().rfind("crash-", 0) == 0) {
            crash = entry.path();
        }
    }
    ASSERT_TRUE(crash.has_value());

    app::Options options;
    options.headless = true;
    options.assetsDir = MF_ASSETS_DIR;
    options.replayPath = crash->string();
    std::optional<FaultAtBalance> fault;
    const fs::path replayed = _folder / "replayed.txt";
    const app::ReplayShow show{
        nullptr, 1.0f, [&fault, &replayed](engine::Engine& engine) { fault.emplace(engine, replayed); }};
    // Replayed, the fault comes at the frame the recording ended on, in the same state: the
    // recording's very message.
    EXPECT_EQ(recorded.rfind("fault: the balance is 1500 at frame " + std::to_string(frame) + ", state ", 0),
              0u)
        << recorded;
    EXPECT_DEATH(app::RunReplay(options, nullptr, show), recorded);
}

}  // namespace
