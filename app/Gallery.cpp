#include "app/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/DesktopLook.h"
#include "app/GameData.h"
#include "app/Options.h"
#include "app/ScriptedProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "engine/platform/Runner.h"
#include "engine/platform/ScriptedPlatform.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/HouseAdPresenter.h"
#include "engine/ui/HouseAdView.h"
#include "game/board/DeletingSell.h"
#include "game/combat/BattleUnit.h"
#include "game/content/GameContent.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"
#include "game/drone/BayraktartController.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/CollectionScene.h"
#include "game/scene/DroneScene.h"
#include "game/scene/ExtrasScene.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneUi.h"
#include "game/services/GameTexts.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/WinWindow.h"

namespace app {

namespace {

// Frames a window's show animation is given before its picture is taken.
constexpr int SettleFrames = 40;
// Frames the gallery waits for something to come before it gives a screen up.
constexpr int MaxWaitFrames = 60 * 90;

// The lobby a player meets a few levels in: a pair to merge, both kinds of unit.
const std::vector<std::pair<int, const char*>> LobbyBoard = {
    {0, "VRAPTOR"}, {1, "VRAPTOR"}, {3, "STORMER"}, {4, "BLACKHAWK"}, {7, "HAWKEYE"}};
// An army that wins the early levels quickly.
const std::vector<std::pair<int, const char*>> StrongBoard = {{0, "BADGER"},  {1, "BADGER"},  {2, "RHINO"},
                                                              {6, "THUMPER"}, {7, "LONGBOW"}, {8, "THUMPER"}};

// Every stage of the line of that attack type, from its first to its last.
std::vector<const game::Unit*> Line(const game::GameContent& content, game::AttackType type) {
    const std::vector<const game::Unit*>& all = content.Units().units;
    for (const game::Unit* first : all) {
        const bool followsAnother = std::any_of(
            all.begin(), all.end(), [first](const game::Unit* other) { return other->nextStage == first; });
        if (first->attackType != type || first->nextStage == nullptr || followsAnother) {
            continue;
        }
        std::vector<const game::Unit*> line;
        for (const game::Unit* stage = first; stage != nullptr && line.size() < all.size();
             stage = stage->nextStage) {
            line.push_back(stage);
        }
        return line;
    }
    return {};
}

// The vehicles of both lines, melee first, each in its line's order.
std::vector<const game::Unit*> Vehicles(const game::GameContent& content) {
    std::vector<const game::Unit*> vehicles;
    for (game::AttackType type : {game::AttackType::Melee, game::AttackType::Range}) {
        for (const game::Unit* stage : Line(content, type)) {
            if (stage->isMachine) {
                vehicles.push_back(stage);
            }
        }
    }
    return vehicles;
}

class GalleryRun {
public:
    GalleryRun(engine::Engine& engine, engine::Runner& runner, engine::ScriptedPointer& pointer,
               engine::GlRenderer& renderer, const game::GameContent& content, std::filesystem::path folder,
               unsigned seed)
        : _engine(engine),
          _renderer(renderer),
          _content(content),
          _folder(std::move(folder)),
          _bot(engine, pointer, runner, seed) {}

    // Runs every screen's script; the exit status.
    int Run();

private:
    using Script = std::function<bool()>;

    // A fresh store holding the script's game, then the level scene loaded from it.
    // Starts the level on the script's save and lets it settle; false when its lobby never came.
    bool Start(const ProfileScript& script);
    static ProfileScript LobbyScript(int level = 3);
    bool CaptureSettled(std::string_view name);
    // Captured once settled, then `after` (letting go, closing) and a settle again.
    bool CaptureThen(std::string_view name, const std::function<void()>& after);
    // A window opened from the lobby by its button, captured once its named control shows.
    bool OpenFromLobby(std::string_view name, std::string_view button, std::string_view shown,
                       const ProfileScript& script);
    bool Capture(std::string_view name);
    bool WaitFor(const std::function<bool()>& condition, int maxFrames = MaxWaitFrames);
    void Frames(int count) { _bot.Frames(count); }
    bool Shown(std::string_view control) const { return _bot.IsShown(control); }
    game::BattleManager* Battle() const { return _bot.Battle(); }
    const game::BattleUnit* AllyOn(int cell) const;
    bool StartBattle();
    bool ResultShown(bool won) const;

    // The screens, each ending in its capture.
    bool Consent();
    bool LobbyFirst();
    bool Lobby(const char* name, int level);
    // The kinds on the player's board one per cell from cell 0, repeated until `cells` are filled.
    bool Board(const char* name, const std::vector<const game::Unit*>& kinds, int cells);
    bool Drag();
    bool Merge();
    bool Sell();
    bool BattleToVictory();
    bool HouseAd();
    bool Defeat();
    bool Reveal();
    bool Collection();
    bool FreeUnit();
    bool Settings();
    bool Bonus();
    bool DroneTutorial();
    bool DroneStrike();
    bool DroneUpgrade();

    engine::Engine& _engine;
    engine::GlRenderer& _renderer;
    const game::GameContent& _content;
    std::filesystem::path _folder;
    Autoplay _bot;
    std::unique_ptr<engine::MemoryPreferenceStore> _store;
    std::vector<std::string> _written;
    bool _writeFailed = false;
};

int GalleryRun::Run() {
    _renderer.SetDrawing(false);
    // Screens that come one from another share a script; each reports the screens it wrote.
    const std::vector<std::pair<std::vector<std::string_view>, Script>> scripts = {
        {{"consent"}, [this] { return Consent(); }},
        {{"lobby-first"}, [this] { return LobbyFirst(); }},
        {{"lobby"}, [this] { return Lobby("lobby", 3); }},
        {{"drag"}, [this] { return Drag(); }},
        {{"merge"}, [this] { return Merge(); }},
        {{"sell"}, [this] { return Sell(); }},
        {{"battle", "death", "victory"}, [this] { return BattleToVictory(); }},
        {{"house-ad"}, [this] { return HouseAd(); }},
        {{"defeat"}, [this] { return Defeat(); }},
        {{"reveal"}, [this] { return Reveal(); }},
        {{"collection"}, [this] { return Collection(); }},
        {{"free-unit"}, [this] { return FreeUnit(); }},
        {{"settings"}, [this] { return Settings(); }},
        {{"bonus-runner", "bonus"}, [this] { return Bonus(); }},
        {{"drone-tutorial", "drone-strike"}, [this] { return DroneTutorial(); }},
        {{"drone-upgrade"}, [this] { return DroneUpgrade(); }},
        {{"lobby-dust"}, [this] { return Lobby("lobby-dust", 5); }},
        {{"lobby-snow"}, [this] { return Lobby("lobby-snow", 11); }},
        {{"units-melee"},
         [this] {
             const auto line = Line(_content, game::AttackType::Melee);
             return Board("units-melee", line, static_cast<int>(line.size()));
         }},
        {{"units-range"},
         [this] {
             const auto line = Line(_content, game::AttackType::Range);
             return Board("units-range", line, static_cast<int>(line.size()));
         }},
        {{"units-vehicle"},
         [this] {
             const auto vehicles = Vehicles(_content);
             return Board("units-vehicle", vehicles, static_cast<int>(vehicles.size()));
         }},
        {{"lobby-full"}, [this] { return Board("lobby-full", Vehicles(_content), 15); }},
    };
    std::vector<std::string> missed;
    for (const auto& [names, script] : scripts) {
        _written.clear();
        script();
        for (std::string_view name : names) {
            if (std::find(_written.begin(), _written.end(), name) == _written.end()) {
                missed.emplace_back(name);
            }
        }
    }
    // The last screen's game stays in memory only.
    for (const std::string& name : missed) {
        std::fprintf(stderr, "mergefront: screens: cannot reach %s\n", name.c_str());
    }
    game::User::SetStore(nullptr);
    if (!missed.empty()) {
        return 2;
    }
    return _writeFailed ? 1 : 0;
}

bool GalleryRun::Start(const ProfileScript& script) {
    _store = StartFromProfile(_engine, _content, script);
    Frames(1);
    if (!_bot.WaitForLobby()) {
        return false;
    }
    Frames(SettleFrames);
    return true;
}

ProfileScript GalleryRun::LobbyScript(int level) {
    ProfileScript script;
    script.level = level;
    script.board = LobbyBoard;
    return script;
}

bool GalleryRun::CaptureSettled(std::string_view name) {
    Frames(SettleFrames);
    return Capture(name);
}

bool GalleryRun::CaptureThen(std::string_view name, const std::function<void()>& after) {
    const bool captured = CaptureSettled(name);
    after();
    Frames(SettleFrames);
    return captured;
}

bool GalleryRun::OpenFromLobby(std::string_view name, std::string_view button, std::string_view shown,
                               const ProfileScript& script) {
    if (!Start(script) || !_bot.Tap(button) || !WaitFor([this, shown] { return Shown(shown); })) {
        return false;
    }
    return CaptureSettled(name);
}

bool GalleryRun::Capture(std::string_view name) {
    _renderer.RequestCapture();
    Frames(1);
    std::optional<engine::FrameImage> frame = _renderer.TakeCapture();
    const std::string path = (_folder / (std::string(name) + ".png")).string();
    std::string reason = "no frame was drawn";
    if (!frame.has_value() || !frame->WritePng(path, &reason)) {
        std::fprintf(stderr, "mergefront: screens: %s: %s\n", path.c_str(), reason.c_str());
        _writeFailed = true;
        return false;
    }
    std::printf("screen %s: %s\n", std::string(name).c_str(), path.c_str());
    std::fflush(stdout);
    _written.emplace_back(name);
    return true;
}

bool GalleryRun::WaitFor(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) {
            return true;
        }
        Frames(1);
    }
    return condition();
}

const game::BattleUnit* GalleryRun::AllyOn(int cell) const {
    const game::BattleManager* battle = Battle();
    if (battle == nullptr) {
        return nullptr;
    }
    for (const auto& ref : battle->GetAlly()) {
        if (const game::BattleUnit* unit = ref.Get(); unit != nullptr && unit->SellNumber() == cell) {
            return unit;
        }
    }
    return nullptr;
}

bool GalleryRun::StartBattle() {
    return WaitFor([this] {
        const game::BattleManager* battle = Battle();
        if (battle != nullptr && (battle->IsBattleProcess() || battle->isBattleEnded)) {
            return true;
        }
        _bot.Tap(game::MainSceneUi::StartButton);
        return false;
    });
}

bool GalleryRun::ResultShown(bool won) const {
    const auto* window = _engine.GetScene().FindObjectOfType<game::WinWindow>(true);
    return window != nullptr && window->IsShowing() && window->Won() == won;
}

bool GalleryRun::Consent() {
    // The first start of all: the ad layer asks before anything else.
    if (!WaitFor([this] { return Shown(engine::HouseAdView::ConsentAcceptButtonName); })) {
        return false;
    }
    return CaptureThen("consent", [this] { _bot.Tap(engine::HouseAdView::ConsentAcceptButtonName); });
}

bool GalleryRun::LobbyFirst() {
    // A new player's first lobby: the starting unit and the tutorial's first step.
    _store = std::make_unique<engine::MemoryPreferenceStore>();
    game::User::SetStore(_store.get());
    game::User::Init();
    _engine.GetSceneManager().LoadScene(game::MainScene::Name);
    Frames(1);
    if (!_bot.WaitForLobby()) {
        return false;
    }
    return CaptureSettled("lobby-first");
}

bool GalleryRun::Lobby(const char* name, int level) {
    return Start(LobbyScript(level)) && Capture(name);
}

bool GalleryRun::Board(const char* name, const std::vector<const game::Unit*>& kinds, int cells) {
    if (kinds.empty()) {
        return false;
    }
    ProfileScript script = LobbyScript();
    script.board.clear();
    for (int cell = 0; cell < cells; ++cell) {
        script.board.emplace_back(cell, kinds[static_cast<size_t>(cell) % kinds.size()]->name.c_str());
    }
    if (!Start(script)) {
        return false;
    }
    // Every kind came onto its cell.
    for (int cell = 0; cell < cells; ++cell) {
        const game::BattleUnit* unit = AllyOn(cell);
        if (unit == nullptr || unit->data != kinds[static_cast<size_t>(cell) % kinds.size()]) {
            return false;
        }
    }
    return Capture(name);
}

bool GalleryRun::Drag() {
    ProfileScript script = LobbyScript();
    if (!Start(script)) {
        return false;
    }
    const game::BattleUnit* unit = AllyOn(1);
    const game::BattleUnit* target = AllyOn(7);
    if (unit == nullptr || target == nullptr || !_bot.PickUp(*unit)) {
        return false;
    }
    // Half way to the other cell, still held.
    const glm::vec3 from = unit->Positon();
    const glm::vec3 to = target->Positon();
    for (int step = 1; step <= 10; ++step) {
        _bot.CarryTo(from + (to - from) * (0.05f * static_cast<float>(step)));
        Frames(1);
    }
    return CaptureThen("drag", [this] { _bot.Pointer().Release(); });
}

bool GalleryRun::Merge() {
    ProfileScript script = LobbyScript();
    script.collected = {"STORMER"};
    if (!Start(script)) {
        return false;
    }
    const game::BattleUnit* unit = AllyOn(1);
    const game::BattleUnit* target = AllyOn(0);
    if (unit == nullptr || target == nullptr || !_bot.PickUp(*unit)) {
        return false;
    }
    _bot.CarryTo(target->Positon());
    Frames(5);
    const size_t before = Battle()->GetAlly().size();
    _bot.Pointer().Release();
    // The merge's flash, a few frames after the units became one.
    if (!WaitFor([this, before] { return Battle() != nullptr && Battle()->GetAlly().size() < before; },
                 120)) {
        return false;
    }
    Frames(6);
    return Capture("merge");
}

bool GalleryRun::Sell() {
    // A full board with nothing to merge: the removal cell shows, and a unit is carried onto it.
    ProfileScript script;
    const char* kinds[] = {"VRAPTOR", "STORMER", "CLEAVER",  "BOOMER",    "BADGER",
                           "RHINO",   "MAMMOTH", "COLOSSUS", "BLACKHAWK", "HAWKEYE",
                           "RATTLER", "HORNET",  "THUMPER",  "LONGBOW",   "TEMPEST"};
    for (int cell = 0; cell < 15; ++cell) {
        script.board.emplace_back(cell, kinds[cell]);
    }
    if (!Start(script)) {
        return false;
    }
    const auto* removal = _engine.GetScene().FindObjectOfType<game::DeletingSell>();
    const game::BattleUnit* unit = AllyOn(0);
    if (removal == nullptr || unit == nullptr || !removal->GetGameObject().ActiveInHierarchy() ||
        !_bot.PickUp(*unit)) {
        return false;
    }
    _bot.CarryTo(removal->GetTransform().Position());
    Frames(10);
    return CaptureThen("sell", [this] { _bot.Pointer().Release(); });
}

bool GalleryRun::BattleToVictory() {
    ProfileScript script;
    script.board = StrongBoard;
    if (!Start(script) || !StartBattle()) {
        return false;
    }
    Frames(90);
    Capture("battle");
    // The first fighter to fall, a moment after its hit.
    auto fighters = [this] {
        const game::BattleManager* battle = Battle();
        int alive = 0;
        if (battle != nullptr) {
            for (const auto* side : {&battle->GetAlly(), &battle->GetEnemies()}) {
                for (const auto& ref : *side) {
                    alive += ref && ref->IsAllive() ? 1 : 0;
                }
            }
        }
        return alive;
    };
    const int before = fighters();
    const bool died = WaitFor([&fighters, before] { return fighters() < before; });
    if (died) {
        Frames(12);
        Capture("death");
    }
    if (!WaitFor([this] { return ResultShown(true); })) {
        return false;
    }
    return CaptureSettled("victory");
}

bool GalleryRun::HouseAd() {
    // A won level's wheel claimed: the rewarded video plays in the house-ad overlay.
    ProfileScript script;
    script.board = StrongBoard;
    if (!Start(script) || !StartBattle() || !WaitFor([this] { return ResultShown(true); })) {
        return false;
    }
    Frames(SettleFrames);
    if (!WaitFor([this] {
            _bot.Tap(game::MainSceneUi::ClaimButton);
            return Shown(engine::HouseAdView::CloseButtonName);
        })) {
        return false;
    }
    return CaptureThen("house-ad", [this] { _bot.Tap(engine::HouseAdView::CloseButtonName); });
}

bool GalleryRun::Defeat() {
    ProfileScript script;
    script.level = 20;
    script.board = {{7, "VRAPTOR"}};
    if (!Start(script) || !StartBattle() || !WaitFor([this] { return ResultShown(false); })) {
        return false;
    }
    return CaptureSettled("defeat");
}

bool GalleryRun::Reveal() {
    // Two units merge into a kind the player has never had: the reveal pops up.
    ProfileScript script;
    script.board = {{0, "HAWKEYE"}, {1, "HAWKEYE"}, {4, "VRAPTOR"}};
    if (!Start(script)) {
        return false;
    }
    const game::BattleUnit* unit = AllyOn(1);
    if (unit == nullptr) {
        return false;
    }
    _bot.Drag(*unit, 0);
    if (!WaitFor([this] { return Shown(game::CollectionScene::NewUnitCloseButtonName); })) {
        return false;
    }
    return CaptureSettled("reveal");
}

bool GalleryRun::Collection() {
    ProfileScript script = LobbyScript();
    script.collected = {"CLEAVER", "RATTLER", "HORNET"};
    return OpenFromLobby("collection", game::CollectionScene::CollectionButtonName,
                         game::CollectionScene::CollectionCloseButtonName, script);
}

bool GalleryRun::FreeUnit() {
    // The first level that drops a free unit, not taken yet.
    int level = 0;
    const auto& levels = _content.Levels().levels;
    while (level < static_cast<int>(levels.size()) && !levels[static_cast<size_t>(level)].dropFree) {
        ++level;
    }
    ProfileScript script;
    script.level = level;
    script.board = LobbyBoard;
    script.freeUnitTaken = false;
    if (level >= static_cast<int>(levels.size()) || !Start(script) ||
        !WaitFor([this] { return Shown(game::CollectionScene::FreeUnitClaimButtonName); })) {
        return false;
    }
    return CaptureSettled("free-unit");
}

bool GalleryRun::Settings() {
    return OpenFromLobby("settings", game::ExtrasScene::SettingsButtonName, "SettingsCloseButton",
                         LobbyScript());
}

bool GalleryRun::Bonus() {
    // The developer menu sends the runner: five quick taps in the top-left corner open it.
    ProfileScript script = LobbyScript();
    if (!Start(script)) {
        return false;
    }
    for (int tap = 0; tap < 5 && !Shown("CheatBonusRunButton"); ++tap) {
        _bot.Tap(game::ExtrasScene::CheatMenuOpenerName);
    }
    if (!_bot.Tap("CheatBonusRunButton")) {
        return false;
    }
    _bot.Tap("CheatCloseButton");
    auto* runner = _engine.GetScene().FindObjectOfType<game::BonusDinoControll>();
    const int width = _engine.ScreenSize().x;
    // Caught in the middle of the screen.
    auto centre = [this, runner, width]() -> std::optional<glm::vec2> {
        if (runner == nullptr) {
            return std::nullopt;
        }
        const auto point = _bot.ScreenPoint(runner->GetTransform().Position());
        if (!point ||
            std::abs(point->x - 0.5f * static_cast<float>(width)) > 0.15f * static_cast<float>(width)) {
            return std::nullopt;
        }
        return point;
    };
    if (!WaitFor([&centre] { return centre().has_value(); }, 60 * 30)) {
        return false;
    }
    Capture("bonus-runner");
    const auto point = centre();
    if (!point) {
        return false;
    }
    _bot.Pointer().Press(*point + glm::vec2(0.0f, 10.0f));
    Frames(1);
    _bot.Pointer().Release();
    if (!WaitFor([this] { return Shown("BonusClaimButton"); }, 60 * 5)) {
        return false;
    }
    return CaptureSettled("bonus");
}

bool GalleryRun::DroneTutorial() {
    // The drone's lesson level: its first full charge slows the battle and points at an enemy.
    ProfileScript script;
    script.level = _content.Config().lvlToBayraktarTutor - 1;
    script.board = StrongBoard;
    script.droneTutorialDone = false;
    if (!Start(script) || !StartBattle() ||
        !WaitFor([this] { return _engine.GetTime().TimeScale() < 1.0f; })) {
        return false;
    }
    return CaptureSettled("drone-tutorial") && DroneStrike();
}

bool GalleryRun::DroneStrike() {
    // The lesson's strike: once the finger has pointed long enough, the drone button sends it.
    bool struck = false;
    engine::Subscription strike =
        game::BayraktartController::OnBayraktarActivated.Subscribe([&struck] { struck = true; });
    int frame = 0;
    if (!WaitFor([&] {
            if (++frame % 30 == 0) {
                _bot.Tap(game::DroneScene::ButtonName);
            }
            return struck;
        })) {
        return false;
    }
    // Caught as its first rockets land: the drone, above the picture, lets them go well before it
    // is over the point the button aimed at.
    const auto* drone = _engine.GetScene().FindObjectOfType<game::BayraktartController>();
    const game::BattleManager* battle = Battle();
    if (drone == nullptr || battle == nullptr) {
        return false;
    }
    const float aim = battle->GetMaxEnemyPos().x;
    WaitFor([drone, aim] { return drone->GetTransform().Position().x >= aim - 12.0f; }, 60 * 5);
    return Capture("drone-strike");
}

bool GalleryRun::DroneUpgrade() {
    ProfileScript script;
    script.level = _content.Config().bayraktarUpgradeLvlShow;
    script.board = LobbyBoard;
    if (!Start(script) || !WaitFor([this] { return Shown(game::DroneScene::ClaimName); })) {
        return false;
    }
    return CaptureSettled("drone-upgrade");
}

}  // namespace

int RunGallery(const Options& options, engine::DesktopPlatform& window) {
    std::error_code error;
    std::filesystem::create_directories(options.screensDir, error);
    if (!std::filesystem::is_directory(options.screensDir)) {
        std::fprintf(stderr, "mergefront: screens: cannot make the folder %s\n", options.screensDir.c_str());
        return 1;
    }
    // The bonus runner's screen is reached through the developer panel, so the gallery always has it.
    Options withPanel = options;
    withPanel.devTools = true;
    std::optional<GameData> data = LoadGameData(withPanel);
    if (!data) {
        return 2;
    }
    // The gallery is English unless --language names another: the same pictures on every machine.
    withPanel.language = options.language.empty() ? "en" : options.language;
    ChooseLanguage(*data, withPanel, {});
    engine::Engine engine(EngineSettingsFor(options));
    engine.AddService(std::move(data->animations));
    // The ad layer a player meets, in memory: its consent question and house ads are screens too.
    engine::LocalAdsSettings ads;
    ads.fill = engine::AdFill::Ready;
    ads.storeConsent = false;
    engine.AddService<engine::IAds>(std::make_unique<engine::LocalAds>(
        engine, std::move(ads),
        std::make_unique<engine::HouseAdPresenter>(engine, game::GameHouseAdTexts())));
    engine::ScriptedPlatform platform(window, static_cast<float>(options.fixedStep), std::nullopt);
    // Every picture is read back from the frame it was drawn in; nothing is ever shown.
    platform.SetShowing(false);
    DesktopLook look(engine, *data->content);
    engine::Runner runner(engine, platform);
    game::GameScenes::Register(engine, *data->content, data->layout);
    // The first start's store; every screen after it brings its own.
    auto first = std::make_unique<engine::MemoryPreferenceStore>();
    game::User::SetStore(first.get());
    runner.RunFrames(1);
    // Pictures only: a hidden window makes no sound.
    look.Complete(false);
    GalleryRun gallery(engine, runner, platform.Pointer(), look.Renderer(), *data->content,
                       options.screensDir, options.seed);
    const int status = gallery.Run();
    engine.NotifyQuit();
    return status;
}

}  // namespace app
