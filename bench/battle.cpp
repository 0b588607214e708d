// The heaviest battle the game can show: 15 against 15 on the expanded grids, ten ranged fighters a
// side firing (straight and arc shots, many launch points) and five melee fighters a side walking
// through the crowd.
//  - HeaviestBattleFrame: single headless frames of that battle while both armies stay whole. The
//    fighters get a thousand times their shipped health, so every one of the 30 keeps fighting (and
//    shots keep flying) for the whole run. Times are this thread's CPU time. The battle is played
//    three times over from the same start, frame for frame the same (checked by the armies' health),
//    so a frame that is heavy is heavy in every play, while the machine's own interruptions (another
//    program, the host of a virtual machine) land on different frames each time:
//      worst_us         the heaviest frame, each frame taken at its cheapest of the three plays;
//      worst_single_us  the heaviest single frame of any play, interruptions and all;
//      mean_us          the middle one of the three plays' means;
//    with the fighters alive at the end and the heap allocations per frame after the warm-up.
//  - WholeBattle: real levels' battles as a player meets them: the profile holds the level and a full
//    saved board, the scene "Main" loads and sets the level up (the level's own enemy army, the board
//    restored from the save), the start button is tapped through the pointer, and the battle plays
//    with its shipped health from that first frame to the frame the result window opens. Played three
//    times over, frame for frame the same, and counted as HeaviestBattleFrame counts:
//      worst_us, worst_single_us, mean_us   as above, over every frame of the battle;
//      first_frame_us                       the frame the start button was tapped in;
//      worst_after_first_us                 the heaviest frame after it;
//      allocations                          heap allocations from that frame until the result
//                                           window opens;
//      result_frame_allocations             those of the frame that opens it;
//      frames, battle_s                     the battle's length.
//  - WholeBattleHeadless: whole battles with the shipped health, from the start to the last death,
//    and how many times faster than real time they run: times_real_time counts this thread's CPU
//    time, as the frame figures do, and times_real_time_wall the clock, which on a busy machine also
//    counts the other programs' turns.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/anim/AnimationLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/MainSceneUi.h"
#include "game/ui/WinWindow.h"

namespace {

// Ranged kinds on the front cells, melee kinds on the back row, for both sides.
const char* const Army[15] = {"SKYFALL",  "TEMPEST", "LONGBOW", "THUMPER", "HORNET",   //
                              "RATTLER",  "HAWKEYE", "TEMPEST", "SKYFALL", "RATTLER",  //
                              "COLOSSUS", "MAMMOTH", "BOOMER",  "CLEAVER", "RHINO"};

// The most health the content loader takes for a unit, and the most hits of the weakest damage it
// may take to fall.
constexpr long MaxHealth = 1000000;
constexpr double MaxHitsToFall = 20000.0;

// A copy of the shipped content, models and art in a temporary folder, every unit's health multiplied.
class SturdyAssets {
public:
    explicit SturdyAssets(int healthFactor) {
        _dir = std::filesystem::temp_directory_path() /
               ("mergefront-bench-" + std::to_string(static_cast<long>(::getpid())));
        const std::filesystem::path shipped(MF_ASSETS_DIR);
        std::filesystem::create_directories(_dir);
        for (const char* folder : {"content", "models", "art"}) {
            std::filesystem::copy(
                shipped / folder, _dir / folder,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        }
        const std::filesystem::path units = _dir / "content" / "units.json";
        nlohmann::json json = nlohmann::json::parse(std::ifstream(units));
        // No more than the loader takes: a side's health is summed in a float, and every unit must
        // fall within so many hits of the weakest damage.
        double weakest = 0.0;
        for (const auto& unit : json["units"]) {
            const double damage = unit["damage"].get<double>();
            weakest = weakest > 0.0 && weakest < damage ? weakest : damage;
        }
        const long most = std::min(MaxHealth, static_cast<long>(weakest * MaxHitsToFall));
        for (auto& unit : json["units"]) {
            unit["health"] = std::min(unit["health"].get<long>() * healthFactor, most);
        }
        std::ofstream(units) << json.dump(2);
    }
    ~SturdyAssets() {
        std::error_code error;
        std::filesystem::remove_all(_dir, error);
    }
    SturdyAssets(const SturdyAssets&) = delete;
    SturdyAssets& operator=(const SturdyAssets&) = delete;

    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
};

class Battlefield {
public:
    explicit Battlefield(const std::filesystem::path& contentDir = MF_ASSETS_DIR) {
        _content = game::LoadContent(contentDir);
        _layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        game::User::SetStore(&_store);
        _engine = std::make_unique<engine::Engine>();
        auto animations = engine::LoadAnimationLibrary(std::string(MF_ASSETS_DIR) + "/anim");
        _engine->AddService(std::move(animations.library));
        _runner = std::make_unique<engine::Runner>(*_engine, _platform);
        if (Ok()) {
            game::GameScenes::Register(*_engine, *_content.content, *_layout.layout, false);
        }
    }
    ~Battlefield() {
        _runner.reset();
        _engine.reset();
        game::User::SetStore(nullptr);
    }

    bool Ok() const { return _content.Ok() && _layout.Ok(); }
    const std::string& Error() const { return _content.Ok() ? _layout.error : _content.error; }

    // The player's side of a real level: the profile on that level, past the tutorial and its offers,
    // the army saved on the board; the scene then loads and sets it up as a player's start does.
    bool LoadLevel(int level, const char* const (&army)[15]) {
        if (level >= static_cast<int>(_content.content->Levels().levels.size())) {
            return false;
        }
        game::User::SetLevel(level);
        game::User::SetTutorStage(-1);
        game::User::SetIsFirstSetup(true);
        game::User::SetExpandGrid(true);
        game::User::SetFreeUnitDrop(level);
        game::User::SetOverrideComplete(level);
        game::User::UpgradeBayraktar();
        game::User::SetIsSoundOn(true);
        for (int cell = 0; cell < 15; ++cell) {
            game::User::Remove(cell);
            game::User::Add(cell, *_content.content->FindUnit(army[cell]));
        }
        game::User::Save();
        _engine->GetSceneManager().LoadScene(game::MainScene::Name);
        _runner->RunFrames(2);
        _battle = _engine->GetScene().FindObjectOfType<game::BattleManager>();
        // Until every unit stands on its cell and the lobby takes taps.
        return _battle != nullptr && _runner->RunUntil(
                                         [this] {
                                             for (const auto& unit : _battle->GetAlly()) {
                                                 if (unit.Get() != nullptr && unit->IsFly()) {
                                                     return false;
                                                 }
                                             }
                                             return Control(game::MainSceneUi::StartButton) != nullptr;
                                         },
                                         600);
    }
    // Presses the start button; the frame that releases it, the battle's first, is left to the caller.
    bool PressStart() {
        engine::RectTransform* button = Control(game::MainSceneUi::StartButton);
        if (button == nullptr) {
            return false;
        }
        _platform.Press(button->ScreenRect().Center());
        _runner->RunFrame();
        _platform.Release();
        return true;
    }
    bool Fighting() const { return _battle->IsBattleProcess(); }
    bool ResultShown() const {
        const auto* window = _engine->GetScene().FindObjectOfType<game::WinWindow>(true);
        return window != nullptr && window->IsShowing();
    }

    // Loads the level afresh with both armies and starts the battle.
    void Start() {
        game::User::SetExpandGrid(true);
        game::User::SetIsFirstSetup(true);
        _engine->GetSceneManager().LoadScene(game::MainScene::Name);
        _runner->RunFrames(2);
        _battle = _engine->GetScene().FindObjectOfType<game::BattleManager>();
        game::BattleManager& battle = *_battle;
        battle.RemoveAllUnits();
        for (int cell = 0; cell < 15; ++cell) {
            game::User::Remove(cell);
        }
        auto* provider = _engine->GetScene().FindObjectOfType<game::UnitsProvider>();
        for (const char* name : Army) {
            provider->SetupFreeUnit(*_content.content->FindUnit(name));
            battle.CreateEnemyByName(name);
        }
        _runner->RunFrames(1);
        battle.StartBattle();
    }

    bool Ended() const { return _battle->isBattleEnded; }
    void Frame() { _runner->RunFrame(); }
    double GameTime() const { return _engine->GetTime().PreciseGameTime(); }
    // The health both armies have left: two plays from the same start that end on the same sum
    // played the same.
    double HealthLeft() const {
        double health = 0.0;
        for (const auto* side : {&_battle->GetAlly(), &_battle->GetEnemies()}) {
            for (const auto& unit : *side) {
                health += unit.Get() != nullptr ? static_cast<double>(unit->Health()) : 0.0;
            }
        }
        return health;
    }
    int Alive() const {
        int alive = 0;
        for (const auto* side : {&_battle->GetAlly(), &_battle->GetEnemies()}) {
            for (const auto& unit : *side) {
                alive += unit.Get() != nullptr && unit->IsAllive() ? 1 : 0;
            }
        }
        return alive;
    }

private:
    engine::RectTransform* Control(const char* name) const {
        const auto* events = _engine->GetScene().FindObjectOfType<engine::EventSystem>(true);
        return events != nullptr ? events->FindControl(name) : nullptr;
    }

    game::ContentLoadResult _content;
    game::MainSceneLayoutResult _layout;
    engine::MemoryPreferenceStore _store;
    engine::HeadlessPlatform _platform;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Runner> _runner;
    game::BattleManager* _battle = nullptr;
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frames timed after the warm-up, and how many times the battle is played.
constexpr int TimedFrames = 3000;
constexpr int Plays = 3;

// One play of the heaviest battle: the seconds of each timed frame, and what it ended with.
struct Play {
    std::vector<double> seconds;
    double healthLeft = 0.0;
    int fewestAlive = 0;
    long allocations = 0;
    long resultAllocations = 0;  // in the frame that opens the result window
    bool ended = false;
};

// `timeFrame` runs and times one frame; the benchmark's own loop passes its iterations through it.
template <class Loop>
Play PlayHeaviestBattle(const std::filesystem::path& assets, std::string& error, Loop&& loop) {
    Play play;
    Battlefield field(assets);
    if (!field.Ok()) {
        error = field.Error();
        return play;
    }
    field.Start();
    // Warm-up: the melee lines meet, every launcher has fired and the pools reach their size.
    for (int i = 0; i < 600; ++i) {
        field.Frame();
    }
    play.seconds.reserve(TimedFrames);
    play.fewestAlive = field.Alive();
    const long allocationsBefore = bench::allocations.load();
    loop([&] {
        const double start = ThreadSeconds();
        field.Frame();
        const double seconds = ThreadSeconds() - start;
        play.seconds.push_back(seconds);
        play.ended = play.ended || field.Ended();
        return seconds;
    });
    play.allocations = bench::allocations.load() - allocationsBefore;
    play.fewestAlive = std::min(play.fewestAlive, field.Alive());
    play.healthLeft = field.HealthLeft();
    return play;
}

struct FrameFigures {
    double worst = 0.0;        // the heaviest frame, each taken at its cheapest play
    double worstSingle = 0.0;  // the heaviest frame of any play
    double mean = 0.0;         // the middle one of the plays' means
};

// Plays of the same battle, frame for frame the same; the worst frames from frame `from` on.
FrameFigures Figures(const std::vector<Play>& plays, std::size_t from = 0) {
    FrameFigures figures;
    const std::size_t frames = plays.front().seconds.size();
    for (std::size_t f = from; f < frames; ++f) {
        double cheapest = plays.front().seconds[f];
        for (const Play& play : plays) {
            cheapest = std::min(cheapest, play.seconds[f]);
            figures.worstSingle = std::max(figures.worstSingle, play.seconds[f]);
        }
        figures.worst = std::max(figures.worst, cheapest);
    }
    std::vector<double> means;
    for (const Play& play : plays) {
        double total = 0.0;
        for (double seconds : play.seconds) {
            total += seconds;
        }
        means.push_back(frames > 0 ? total / static_cast<double>(frames) : 0.0);
    }
    std::sort(means.begin(), means.end());
    figures.mean = means[means.size() / 2];
    return figures;
}

void HeaviestBattleFrame(benchmark::State& state) {
    SturdyAssets assets(1000);
    std::string error;
    std::vector<Play> plays;
    for (int i = 0; i + 1 < Plays && error.empty(); ++i) {
        plays.push_back(PlayHeaviestBattle(assets.Dir(), error, [](auto&& frame) {
            for (int f = 0; f < TimedFrames; ++f) {
                frame();
            }
        }));
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The last play runs under the benchmark's own loop, which reports its frames.
    plays.push_back(PlayHeaviestBattle(assets.Dir(), error, [&state](auto&& frame) {
        for (auto _ : state) {
            state.SetIterationTime(frame());
        }
    }));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const Play& play : plays) {
        if (play.ended) {
            state.SkipWithError("the battle ended while the armies should stand");
            return;
        }
        if (play.seconds.size() != plays.front().seconds.size() ||
            play.healthLeft != plays.front().healthLeft) {
            state.SkipWithError("the plays of the battle differ; the frames cannot be compared");
            return;
        }
    }
    const FrameFigures figures = Figures(plays);
    state.counters["worst_us"] = figures.worst * 1e6;
    state.counters["worst_single_us"] = figures.worstSingle * 1e6;
    state.counters["mean_us"] = figures.mean * 1e6;
    const Play& last = plays.back();
    const std::size_t frames = last.seconds.size();
    state.counters["fighters_alive"] = last.fewestAlive;
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(last.allocations) / static_cast<double>(frames) : 0.0;
}
// 3,000 frames: 50 seconds of battle at 60 frames per second.
BENCHMARK(HeaviestBattleFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(TimedFrames);

// Ten minutes of game time: no shipped battle lasts that long.
constexpr int MaxBattleFrames = 36000;

// One play of a level's battle from the tap on the start button to the result window.
Play PlayWholeBattle(int level, std::string& error) {
    Play play;
    Battlefield field;
    if (!field.Ok()) {
        error = field.Error();
        return play;
    }
    if (!field.LoadLevel(level, Army)) {
        error = "level " + std::to_string(level) + " did not come to its lobby";
        return play;
    }
    if (!field.PressStart()) {
        error = "no start button";
        return play;
    }
    play.seconds.reserve(MaxBattleFrames);
    long allocationsBefore = bench::allocations.load();
    for (int f = 0; f < MaxBattleFrames && !field.ResultShown(); ++f) {
        const long beforeFrame = bench::allocations.load();
        const double start = ThreadSeconds();
        field.Frame();
        play.seconds.push_back(ThreadSeconds() - start);
        if (field.ResultShown()) {
            // The frame that opens the result window is the window's, not the battle's.
            play.resultAllocations = bench::allocations.load() - beforeFrame;
            allocationsBefore += play.resultAllocations;
        }
        if (f == 0 && !field.Fighting()) {
            error = "the start button did not start the battle";
            return play;
        }
    }
    play.allocations = bench::allocations.load() - allocationsBefore;
    play.ended = field.ResultShown();
    play.healthLeft = field.HealthLeft();
    play.fewestAlive = field.Alive();
    if (!play.ended) {
        error = "the battle did not come to its result window";
    }
    return play;
}

void WholeBattle(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::string error;
    std::vector<Play> plays;
    for (int i = 0; i < Plays && error.empty(); ++i) {
        plays.push_back(PlayWholeBattle(level, error));
        if (error.empty() && (plays.back().seconds.size() != plays.front().seconds.size() ||
                              plays.back().healthLeft != plays.front().healthLeft)) {
            error = "the plays of the battle differ; the frames cannot be compared";
        }
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // The plays above are the measurement; the benchmark's own loop only reports them.
    }
    const FrameFigures figures = Figures(plays);
    double first = plays.front().seconds.front();
    long allocations = 0;
    long resultAllocations = 0;
    for (const Play& play : plays) {
        first = std::min(first, play.seconds.front());
        allocations = std::max(allocations, play.allocations);
        resultAllocations = std::max(resultAllocations, play.resultAllocations);
    }
    const auto frames = static_cast<double>(plays.front().seconds.size());
    state.counters["worst_us"] = figures.worst * 1e6;
    state.counters["worst_single_us"] = figures.worstSingle * 1e6;
    state.counters["mean_us"] = figures.mean * 1e6;
    state.counters["first_frame_us"] = first * 1e6;
    state.counters["worst_after_first_us"] = Figures(plays, 1).worst * 1e6;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["result_frame_allocations"] = static_cast<double>(resultAllocations);
    state.counters["frames"] = frames;
    state.counters["battle_s"] = frames / 60.0;
    state.counters["fighters_left"] = plays.front().fewestAlive;
}
// The shipped levels with the heaviest armies: full enemy grids (the most ranged fighters, the most
// health) and the strongest army of all, against a full board of the last stages of both lines.
BENCHMARK(WholeBattle)->Arg(29)->Arg(43)->Arg(44)->Iterations(1)->Unit(benchmark::kMicrosecond);

void WholeBattleHeadless(benchmark::State& state) {
    Battlefield field;
    if (!field.Ok()) {
        state.SkipWithError(field.Error().c_str());
        return;
    }
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Start();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        const double gameStart = field.GameTime();
        while (!field.Ended() && field.GameTime() - gameStart < 600.0) {
            field.Frame();
        }
        cpuSeconds += ThreadSeconds() - cpuStart;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += field.GameTime() - gameStart;
    }
    state.counters["battle_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["times_real_time_wall"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
// Ten battles, so one slow one on a busy machine does not decide the figure.
BENCHMARK(WholeBattleHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
