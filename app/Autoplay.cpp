#include "app/Autoplay.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/Options.h"
#include "engine/anim/AnimationLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/render/Camera.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/board/GridController.h"
#include "game/board/InputProvider.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ContentLoader.h"
#include "game/flow/BattleManager.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/flow/FreeUnitPopup.h"
#include "game/ui/WinWindow.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"

namespace app {

namespace {

constexpr int MaxLobbyFrames = 600;
// Frames for a dropped unit to fly to its cell and land.
constexpr int LandingFrames = 60;

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, a, b, c);
    return buffer;
}

}  // namespace

bool InstallAnimations(engine::Engine& engine, const std::string& assetsDir, std::string& error) {
    auto loaded = engine::LoadAnimationLibrary(std::filesystem::path(assetsDir) / "anim");
    if (!loaded.Ok()) {
        error = loaded.error;
        return false;
    }
    engine.AddService(std::move(loaded.library));
    return true;
}

int RunAutoplay(const Options& options) {
    auto loaded = game::LoadContent(options.assetsDir);
    if (!loaded.Ok()) {
        std::fprintf(stderr, "mergefront: %s\n", loaded.error.c_str());
        return 2;
    }
    const game::MainSceneLayoutResult layout =
        game::LoadMainSceneLayout(std::filesystem::path(options.assetsDir) / "scene" / "main.json");
    if (!layout.Ok()) {
        std::fprintf(stderr, "mergefront: %s\n", layout.error.c_str());
        return 2;
    }
    engine::MemoryPreferenceStore store;
    game::User::SetStore(&store);
    int status = 0;
    {
        engine::EngineSettings settings;
        if (options.seedGiven) {
            settings.seed = options.seed;
        }
        engine::Engine engine(settings);
        std::string error;
        if (!InstallAnimations(engine, options.assetsDir, error)) {
            std::fprintf(stderr, "mergefront: %s\n", error.c_str());
            status = 2;
        } else {
            engine::HeadlessPlatform platform({1080, 1920}, static_cast<float>(options.fixedStep));
            engine::Runner runner(engine, platform);
            game::GameScenes::Register(engine, *loaded.content, *layout.layout);
            Autoplay bot(engine, platform, runner);
            status = bot.Play(options.autoplay, stdout) ? 0 : 1;
            engine.NotifyQuit();
        }
    }
    game::User::SetStore(nullptr);
    return status;
}

std::string Autoplay::Line(const AutoplayLevel& level) {
    return "level " + std::to_string(level.number) + ": " + (level.won ? "won " : "lost") +
           Format("  coins %8.2f  battle %6.1f s", level.coins, level.battleSeconds);
}

std::string Autoplay::Summary(const std::vector<AutoplayLevel>& results) {
    int won = 0;
    float coins = 0.0f;
    float seconds = 0.0f;
    for (const AutoplayLevel& level : results) {
        won += level.won ? 1 : 0;
        coins += level.coins;
        seconds += level.battleSeconds;
    }
    const double rate = results.empty() ? 0.0 : 100.0 * won / static_cast<double>(results.size());
    return "autoplay: " + std::to_string(results.size()) + " levels, " + std::to_string(won) + " won, " +
           std::to_string(results.size() - static_cast<size_t>(won)) + " lost" +
           Format(" (%.0f%% won), coins %.2f, battle time %.1f s", rate, coins, seconds);
}

void Autoplay::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        _runner.RunFrame();
    }
}

game::BattleManager* Autoplay::Battle() const {
    if (_engine.GetScene().Name() != game::MainScene::Name) {
        return nullptr;
    }
    return _engine.GetScene().FindObjectOfType<game::BattleManager>();
}

bool Autoplay::WaitForLobby() {
    for (int frame = 0; frame < MaxLobbyFrames; ++frame) {
        game::BattleManager* battle = Battle();
        if (battle != nullptr && battle->IsStarted() && !battle->IsBattleProcess() &&
            !battle->isBattleEnded) {
            Frames(1);  // the units provider's start step runs after the battle manager's
            return true;
        }
        Frames(1);
    }
    return false;
}

void Autoplay::AnswerOffers() {
    engine::Scene& scene = _engine.GetScene();
    // A player takes whatever is given for free.
    if (auto* popup = scene.FindObjectOfType<game::FreeUnitPopup>(true);
        popup != nullptr && popup->IsShowing()) {
        popup->Claim();
        Frames(1);
    }
    if (auto* upgrade = scene.FindObjectOfType<game::BayaktarUpgradeWindow>(true);
        upgrade != nullptr && upgrade->IsShowing()) {
        upgrade->GiveReward();
        Frames(1);
    }
}

bool Autoplay::Buy() {
    auto* provider = _engine.GetScene().FindObjectOfType<game::UnitsProvider>();
    game::BattleManager* battle = Battle();
    if (provider == nullptr || battle == nullptr) {
        return false;
    }
    bool bought = false;
    while (true) {
        int melee = 0;
        int range = 0;
        for (const auto& ref : battle->GetAlly()) {
            if (const game::BattleUnit* unit = ref.Get()) {
                (unit->data->isRange ? range : melee) += 1;
            }
        }
        const float meleeCost = game::User::MeleeCost();
        const float rangeCost = game::User::RangeCost();
        // The cheaper kind; on equal prices the kind the army has fewer of, melee first.
        const bool wantRange = rangeCost < meleeCost || (rangeCost == meleeCost && range < melee);
        const game::AttackType type = wantRange ? game::AttackType::Range : game::AttackType::Melee;
        const float cost = wantRange ? rangeCost : meleeCost;
        const size_t before = battle->GetAlly().size();
        if (game::User::Balance() < cost) {
            return bought;
        }
        provider->BuyUnit(type, cost, false, -1);
        if (battle->GetAlly().size() == before) {
            return bought;  // no free cell
        }
        bought = true;
        Frames(1);
    }
}

bool Autoplay::MergeOnce() {
    game::BattleManager* battle = Battle();
    if (battle == nullptr) {
        return false;
    }
    // The lowest stage first, the unit on the later cell dropped onto the earlier one.
    const game::BattleUnit* bestFrom = nullptr;
    const game::BattleUnit* bestTo = nullptr;
    std::map<const game::Unit*, const game::BattleUnit*> firstOfKind;
    std::vector<const game::BattleUnit*> allies;
    for (const auto& ref : battle->GetAlly()) {
        if (const game::BattleUnit* unit = ref.Get(); unit != nullptr && unit->SellNumber() >= 0) {
            allies.push_back(unit);
        }
    }
    std::sort(allies.begin(), allies.end(),
              [](const auto* a, const auto* b) { return a->SellNumber() < b->SellNumber(); });
    for (const game::BattleUnit* unit : allies) {
        if (unit->data->nextStage == nullptr) {
            continue;
        }
        auto [it, first] = firstOfKind.emplace(unit->data, unit);
        if (!first && (bestFrom == nullptr || unit->data->lvl < bestFrom->data->lvl)) {
            bestFrom = unit;
            bestTo = it->second;
        }
    }
    if (bestFrom == nullptr) {
        return false;
    }
    const size_t before = battle->GetAlly().size();
    Drag(*bestFrom, bestTo->SellNumber());
    return Battle() != nullptr && Battle()->GetAlly().size() < before;
}

void Autoplay::Drag(const game::MergedUnit& unit, int toCell) {
    engine::Scene& scene = _engine.GetScene();
    engine::Camera* camera = engine::Camera::Main(scene);
    auto* grid = scene.Find("PlayerGrid")->GetComponent<game::GridController>();
    if (camera == nullptr || grid == nullptr || grid->GetSellByNumber(toCell) == nullptr) {
        return;
    }
    const glm::vec3 target = grid->GetSellByNumber(toCell)->GetTransform().Position();
    auto screen = [camera](glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); };
    _platform.Press(screen(unit.Positon() + glm::vec3(0.0f, 1.0f, 0.0f)));
    Frames(1);
    _platform.SetPointerPosition(screen({target.x, game::MergedUnit::LocationHeight, target.z}));
    Frames(5);
    _platform.Release();
    Frames(LandingFrames);
}

bool Autoplay::FightAndTakeResult(AutoplayLevel& level) {
    game::BattleManager* battle = Battle();
    if (battle == nullptr || battle->GetAlly().empty()) {
        return false;
    }
    const double start = _engine.GetTime().PreciseGameTime();
    battle->StartBattle();
    double end = start;
    const engine::Ref<game::BattleManager> manager(battle);
    while (manager && !manager->isBattleEnded) {
        if (_engine.GetTime().PreciseGameTime() - start > MaxBattleSeconds) {
            return false;
        }
        Frames(1);
        end = _engine.GetTime().PreciseGameTime();
    }
    level.battleSeconds = static_cast<float>(end - start);
    auto* window = _engine.GetScene().FindObjectOfType<game::WinWindow>(true);
    for (int frame = 0; frame < MaxLobbyFrames && (window == nullptr || !window->IsShowing()); ++frame) {
        Frames(1);
    }
    if (window == nullptr || !window->IsShowing()) {
        return false;
    }
    level.won = window->Won();
    level.coins = window->Reward();
    // The bot declines the multiplier wheel: no extra coins.
    window->Leave(0.0f);
    return true;
}

bool Autoplay::Play(int levels, std::FILE* out) {
    for (int played = 0; played < levels; ++played) {
        if (!WaitForLobby()) {
            if (out != nullptr) {
                std::fprintf(out, "autoplay: the level did not come up\n");
            }
            return false;
        }
        AutoplayLevel level;
        level.number = game::User::GetLevel() + 1;
        AnswerOffers();
        // Buy, merge, buy again with the room merges made, until nothing changes.
        for (int round = 0; round < 64; ++round) {
            const bool bought = Buy();
            bool merged = false;
            while (MergeOnce()) {
                merged = true;
            }
            if (!bought && !merged) {
                break;
            }
        }
        if (!FightAndTakeResult(level)) {
            if (out != nullptr) {
                std::fprintf(out, "autoplay: level %d got stuck\n", level.number);
            }
            return false;
        }
        _results.push_back(level);
        if (out != nullptr) {
            std::fprintf(out, "%s\n", Line(level).c_str());
            std::fflush(out);
        }
    }
    if (out != nullptr) {
        std::fprintf(out, "%s\n", Summary(_results).c_str());
    }
    return true;
}

}  // namespace app
