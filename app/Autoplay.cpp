#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#if !MF_WEB
#include "app/DesktopLook.h"
#endif
#include "app/GameData.h"
#include "app/GameStateHash.h"
#include "app/Options.h"
#include "app/ReplayRecorder.h"
#include "app/Replays.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/platform/ScriptedPlatform.h"
#if !MF_WEB
#include "engine/platform/desktop/DesktopPlatform.h"
#endif
#include "engine/platform/sdk/HeadlessAdPresenter.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/platform/sdk/LocalAnalytics.h"
#include "engine/platform/sdk/LocalSdks.h"
#include "engine/render/Camera.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PreferenceCommitSystem.h"
#include "engine/storage/PreferenceValues.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HouseAdView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/board/GridController.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/MeleeUnit.h"
#include "game/drone/BayraktartController.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/DroneScene.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/MainSceneUi.h"
#include "game/services/AdsManager.h"
#include "game/ui/WinWindow.h"

namespace app {

namespace {

constexpr int MaxLobbyFrames = 600;
// Frames for a dropped unit to fly to its cell and land.
constexpr int LandingFrames = 60;
// Drags of one pair before the bot gives its merge up.
constexpr int MergeAttempts = 3;
// Frames the bot waits for a result window's button before it gives up on the level.
constexpr int MaxResultFrames = 1200;
// Game time is slowed while the drone's tutorial runs; a battle that has run this many frames is stuck
// whatever its clock says.
constexpr long MaxBattleFrames = 600L * 60L * 4L;
// The introductory tutorial's last stage; the lobby is the player's own after it.
constexpr int LastTutorStage = 4;
// Up to this many frames of watching the wheel before the claim tap.
constexpr unsigned ClaimWaitFrames = 60;

// Frames the bot waits for a window to finish opening or closing before it gives up on a tap.
constexpr int MaxOpeningFrames = 600;

// Pop-ups a player answers before touching the board, by the names of their buttons and how the
// answer is recorded: the free unit is taken (its pop-up has no other way out), a newly opened kind's
// reveal is closed, the drone upgrade and the bonus are taken or declined as the player type says.
}  // namespace

struct Autoplay::Offer {
    const char* take;
    const char* decline;
    const char* record;
    OfferKind kind;
};

namespace {

constexpr Autoplay::Offer Offers[] = {
    {"FreeUnitClaimButton", nullptr, "free_unit", Autoplay::OfferKind::FreeUnit},
    {"NewUnitCloseButton", nullptr, nullptr, Autoplay::OfferKind::Reveal},
    {"BayraktarClaimButton", "BayraktarNoThxButton", "drone_upgrade", Autoplay::OfferKind::Video},
    {"BonusClaimButton", "BonusNoThanksButton", "bonus", Autoplay::OfferKind::Bonus}};

// Whether a tween over the control (on it or on a parent) is still moving it: a window that scales
// in from nothing does not take taps until it has opened.
bool IsMoving(const engine::Transform& control) {
    for (const engine::Transform* at = &control; at != nullptr; at = at->Parent()) {
        const auto* tween = at->GetGameObject().GetComponent<engine::UITween>();
        if (tween != nullptr && tween->IsPlaying()) {
            return true;
        }
    }
    return false;
}

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, a, b, c);
    return buffer;
}

// Fills a fresh store from a JSON object of saved values (a level record's "start"): whole numbers as
// ints, other numbers as floats, text as strings.
bool LoadStartState(const std::string& path, engine::MemoryPreferenceStore& store) {
    std::ifstream file(path);
    std::string problem = "cannot be read";
    if (file) {
        try {
            if (RestoreValues(nlohmann::json::parse(file), store, problem)) {
                return true;
            }
        } catch (const std::exception& error) {
            problem = error.what();
        }
    }
    std::fprintf(stderr, "mergefront: %s: %s\n", path.c_str(), problem.c_str());
    return false;
}

}  // namespace

int RunAutoplay(const Options& options, std::vector<AutoplayLevel>* results, std::FILE* out,
                const AutoplayEnd& atEnd, engine::DesktopPlatform* window) {
    std::optional<GameData> data = LoadGameData(options);
    if (!data) {
        return 2;
    }
    // Only a named save folder is played in; otherwise a fresh player's game kept in memory, or the
    // game a record's start state holds.
    auto memory = std::make_unique<engine::MemoryPreferenceStore>();
    const engine::MemoryPreferenceStore* inMemory = options.profileGiven ? nullptr : memory.get();
    if (!options.startState.empty() && !LoadStartState(options.startState, *memory)) {
        return 2;
    }
    ProfileBinding profile =
        options.profileGiven ? ProfileBinding::InSaveFolder(options) : ProfileBinding(std::move(memory));
    // The bot reads no text; the run shows English unless --language names another.
    ChooseLanguage(*data, options, {});
    engine::Engine engine(EngineSettingsFor(options));
    engine.AddService(std::move(data->animations));
    std::unique_ptr<engine::PreferenceCommitSystem> commits;
    // The ads behave the same in the window: videos complete at once, so the watched game is the
    // headless one.
    if (options.profileGiven) {
        commits = std::make_unique<engine::PreferenceCommitSystem>(engine, profile.Store());
        engine::InstallLocalSdks(engine, {options.profileDir, options.adFill, nullptr});
    } else {
        InstallInMemoryAds(engine, options.adFill);
    }
    const auto step = static_cast<float>(options.fixedStep);
    engine::HeadlessPlatform headless({1080, 1920}, step);
    std::optional<engine::ScriptedPlatform> watched;
#if MF_WEB
    // The page's bot is never watched: it plays headless, as fast as it can.
    (void)window;
    struct NoLook {
        void Complete() {}
    };
    std::unique_ptr<NoLook> look;
#else
    std::unique_ptr<DesktopLook> look;
    if (window != nullptr) {
        watched.emplace(*window, step, options.speed);
        look = std::make_unique<DesktopLook>(engine, *data->content);
    }
#endif
    engine::IPlatform& platform = watched.has_value() ? static_cast<engine::IPlatform&>(*watched) : headless;
    engine::ScriptedPointer& pointer = watched.has_value() ? watched->Pointer() : headless.Pointer();
    // The replay records what the game consumed, so it plays back without the bot.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> replayFile(nullptr, &std::fclose);
    std::optional<ReplayRecorder> recorder;
    if (!options.recordPath.empty()) {
        replayFile.reset(std::fopen(options.recordPath.c_str(), "w"));
        if (replayFile == nullptr) {
            std::fprintf(stderr, "mergefront: cannot write the replay to %s\n", options.recordPath.c_str());
            return 2;
        }
        const engine::PreferenceValues::Map* values = StoredValues(profile.Store());
        recorder.emplace(
            platform, replayFile.get(),
            ReplayHeader(options, engine, values != nullptr ? *values : engine::PreferenceValues::Map{}),
            step);
    }
    engine::Runner runner(engine,
                          recorder.has_value() ? static_cast<engine::IPlatform&>(*recorder) : platform);
    game::GameScenes::Register(engine, *data->content, data->layout);
    const BotPlayer* player = BotPlayer::Find(options.bot);
    Autoplay bot(engine, pointer, runner, options.seed, player != nullptr ? *player : BotPlayer::Default());
    bot.SetStops({options.throughLevel, options.maxTries});
    bot.SetStartStore(inMemory);
    // The bot counts the videos the game reports; with a save folder the events still reach its file.
    engine.AddService<engine::IAnalytics>(bot.Tally().CountingAnalytics(
        options.profileGiven ? std::make_unique<engine::LocalAnalytics>(options.profileDir) : nullptr));
    // The bootstrap frame; in the window the sound and the portraits follow it, as in a player's run.
    runner.RunFrames(1);
    if (look != nullptr) {
        look->Complete();
    }

    // Records to a file, or alone on stdout ("-"), where they replace the lines.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
    std::FILE* lines = out;
    std::FILE* json = nullptr;
    if (options.autoplayJson == "-") {
        json = stdout;
        lines = nullptr;
    } else if (!options.autoplayJson.empty()) {
        file.reset(std::fopen(options.autoplayJson.c_str(), "w"));
        if (file == nullptr) {
            std::fprintf(stderr, "mergefront: cannot write the records to %s\n",
                         options.autoplayJson.c_str());
            return 2;
        }
        json = file.get();
    }
    const AutoplayRecords records(json, bot.Player().name,
                                  options.seedGiven ? std::optional<unsigned>(options.seed) : std::nullopt);
    bot.SetRecords(&records);
    const int status = bot.Play(options.autoplay, lines) ? 0 : 1;
    if (results != nullptr) {
        *results = bot.Results();
    }
    if (atEnd) {
        atEnd(engine, profile.Store());
    }
    if (const auto* values = StoredValues(profile.Store()); values != nullptr) {
        const std::string state = StateLine(GameStateHash(engine, *values));
        if (lines != nullptr) {
            std::fprintf(lines, "%s\n", state.c_str());
        }
        if (recorder.has_value()) {
            recorder->Finish(state);
        }
    }
    engine.NotifyQuit();
    return status;
}

std::string Autoplay::Line(const AutoplayLevel& level) {
    return "level " + std::to_string(level.number) + ": " + (level.won ? "won " : "lost") +
           Format("  coins %8.2f  battle %6.1f s", level.coins, level.battleSeconds) +
           (level.claimed ? "  wheel claimed" : "");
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

int Autoplay::AllyCount() const {
    const game::BattleManager* battle = Battle();
    return battle == nullptr ? 0 : static_cast<int>(battle->GetAlly().size());
}

engine::EventSystem* Autoplay::Events() const {
    return _engine.GetScene().FindObjectOfType<engine::EventSystem>(true);
}

bool Autoplay::IsShown(std::string_view control) const {
    const engine::EventSystem* events = Events();
    return events != nullptr && events->FindControl(control) != nullptr;
}

bool Autoplay::WaitUntilOpen(std::string_view control) {
    for (int frame = 0; frame < MaxOpeningFrames; ++frame) {
        engine::EventSystem* events = Events();
        engine::RectTransform* rect = events != nullptr ? events->FindControl(control) : nullptr;
        if (rect == nullptr) {
            return false;
        }
        if (!IsMoving(rect->GetTransform())) {
            return true;
        }
        Frames(1);
    }
    return false;
}

bool Autoplay::Tap(std::string_view control) {
    if (!WaitUntilOpen(control)) {
        return false;
    }
    engine::EventSystem* events = Events();
    engine::RectTransform* rect = events != nullptr ? events->FindControl(control) : nullptr;
    // Besides the level's own, the ad overlay may have an event system: taps count when one takes them.
    if (rect == nullptr || engine::EventSystem::Current(_engine) == nullptr) {
        return false;
    }
    const engine::Ref<engine::Button> button(rect->GetGameObject().GetComponent<engine::Button>());
    const int clicks = button ? button->ClickCount() : 0;
    _pointer.Press(rect->ScreenRect().Center());
    Frames(1);
    _pointer.Release();
    Frames(1);
    // A button that did not count the click did not take the tap (switched off, covered, or gone).
    return !button || button->ClickCount() > clicks;
}

void Autoplay::Answered(const char* offer, const char* answer) {
    _level.offers.emplace_back(offer, answer);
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
    // Ad layer first: a consent question or a house ad stands over everything else.
    for (const char* button :
         {engine::HouseAdView::ConsentAcceptButtonName, engine::HouseAdView::CloseButtonName}) {
        if (Tap(button)) {
            Frames(1);
        }
    }
    // An answer may bring the next pop-up (a taken drone upgrade shows the new drone's reveal).
    for (int pass = 0, answered = 1; pass < 8 && answered > 0; ++pass) {
        answered = 0;
        for (const Offer& offer : Offers) {
            if (IsShown(offer.take)) {
                Answer(offer);
                ++answered;
            }
        }
    }
}

void Autoplay::Answer(const Offer& offer) {
    {
        const bool wants = offer.kind == Autoplay::OfferKind::Video   ? _player.watchesOffers
                           : offer.kind == Autoplay::OfferKind::Bonus ? _player.takesBonus
                                                                      : true;
        const int videos = _tally.Videos();
        const float balance = game::User::Balance();
        // A pop-up may switch the UI's taps off while it opens: Tap waits that out. A claim whose
        // video did not play leaves the pop-up up, and the player declines it then.
        bool tapped = false;
        for (int frame = 0; frame < MaxResultFrames && IsShown(offer.take); ++frame) {
            if (wants && !tapped && Tap(offer.take)) {
                tapped = true;
                Frames(LandingFrames);
            } else if ((!wants || tapped) && offer.decline != nullptr && Tap(offer.decline)) {
                Frames(LandingFrames);
            } else {
                Frames(1);
            }
        }
        if (offer.record == nullptr) {
            return;
        }
        const bool taken = tapped && (offer.kind != Autoplay::OfferKind::Video || _tally.Videos() > videos);
        Answered(offer.record, taken ? "taken" : (wants ? "failed" : "declined"));
        if (taken && offer.kind == Autoplay::OfferKind::FreeUnit) {
            ++_level.freeUnits;
        }
        if (taken && offer.kind == Autoplay::OfferKind::Bonus) {
            _level.coinsBonus += std::max(0.0f, game::User::Balance() - balance);
        }
    }
}

bool Autoplay::Buy() {
    game::BattleManager* battle = Battle();
    if (battle == nullptr) {
        return false;
    }
    bool bought = false;
    for (int attempt = 0; attempt < 64; ++attempt) {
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
        const bool wantRange = _player.buys == BotPlayer::Buys::Cheaper &&
                               (rangeCost < meleeCost || (rangeCost == meleeCost && range < melee));
        const float cost = wantRange ? rangeCost : meleeCost;
        // The bot pays for its units; the free-for-a-video look is left alone outside the tutorial.
        if (game::User::Balance() < cost) {
            return bought;
        }
        const int before = AllyCount();
        const char* button =
            wantRange ? game::MainSceneUi::BuyRangeButton : game::MainSceneUi::BuyMeleeButton;
        // The lobby hides both buy buttons once no cell is free.
        if (!IsShown(button)) {
            return bought;
        }
        if (Tap(button) && AllyCount() > before) {
            bought = true;
            continue;
        }
        // A unit still flying makes the buttons ignore taps; a pop-up may have come up over them.
        Frames(LandingFrames);
        AnswerOffers();
    }
    return bought;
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
    // Past the tutorial, whose arrow shows which unit to drag, a person picks up either unit of the
    // pair: where the merged unit stands, and so how the battle goes, differs from player to player.
    if (game::User::TutorStage() > LastTutorStage && _choices() % 2 == 1) {
        std::swap(bestFrom, bestTo);
    }
    // A drop can miss (the window resized under the pointer while the unit was carried): the unit
    // flies back to its cell, and the bot tries again.
    for (int attempt = 0; attempt < MergeAttempts; ++attempt) {
        const int before = AllyCount();
        Drag(*bestFrom, bestTo->SellNumber());
        if (AllyCount() < before) {
            ++_merges;
            return true;
        }
    }
    return false;
}

void Autoplay::MergeAll(bool tutorial) {
    // The introductory tutorial waits for its merge whoever plays.
    if (!_player.merges && !tutorial) {
        return;
    }
    for (int merges = 0; merges < 64 && MergeOnce(); ++merges) {
        AnswerOffers();
    }
}

void Autoplay::Drag(const game::MergedUnit& unit, int toCell) {
    AnswerOffers();
    engine::GameObject* gridObject = _engine.GetScene().Find("PlayerGrid");
    auto* grid = gridObject != nullptr ? gridObject->GetComponent<game::GridController>() : nullptr;
    const game::Sell* cell = grid != nullptr ? grid->GetSellByNumber(toCell) : nullptr;
    if (cell == nullptr || !PickUp(unit)) {
        return;
    }
    const glm::vec3 target = cell->GetTransform().Position();
    CarryTo(target);
    Frames(5);
    _pointer.Release();
    Frames(LandingFrames);
}

std::optional<glm::vec2> Autoplay::ScreenPoint(glm::vec3 world) const {
    const engine::Camera* camera = engine::Camera::Main(_engine.GetScene());
    if (camera == nullptr) {
        return std::nullopt;
    }
    return glm::vec2(camera->WorldToScreenPoint(world));
}

bool Autoplay::PickUp(const game::MergedUnit& unit) {
    const auto point = ScreenPoint(unit.Positon() + glm::vec3(0.0f, 1.0f, 0.0f));
    if (!point) {
        return false;
    }
    _pointer.Press(*point);
    Frames(1);
    return true;
}

void Autoplay::CarryTo(glm::vec3 cell) {
    if (const auto point = ScreenPoint({cell.x, game::MergedUnit::LocationHeight, cell.z})) {
        _pointer.SetPosition(*point);
    }
}

bool Autoplay::PlayLobby() {
    AnswerOffers();
    switch (game::User::TutorStage()) {
        case 0:
            // The first battle is fought with the starting unit alone; the board is locked.
            return true;
        case 1:
            // Only the melee button is offered; its tap leads to the merge the arrow points at.
            if (!Tap(game::MainSceneUi::BuyMeleeButton)) {
                return false;
            }
            Frames(LandingFrames);
            AnswerOffers();
            MergeAll(true);
            return true;
        case 2:
            MergeAll(true);
            return true;
        case 3:
            return true;
        case 4:
            // The ranged button closes the tutorial; the normal lobby follows at once.
            if (!Tap(game::MainSceneUi::BuyRangeButton)) {
                return false;
            }
            Frames(1);
            break;
        default:
            break;
    }
    // Buy, merge, buy again with the room merges made, until nothing changes.
    for (int round = 0; round < 64; ++round) {
        const bool bought = Buy();
        const int before = AllyCount();
        MergeAll();
        if (!bought && AllyCount() == before) {
            break;
        }
    }
    return true;
}

bool Autoplay::FightAndTakeResult(AutoplayLevel& level) {
    _stuckAt = "start";
    game::BattleManager* battle = Battle();
    if (battle == nullptr || battle->GetAlly().empty()) {
        return false;
    }
    const engine::Ref<game::BattleManager> manager(battle);
    // A unit still landing makes the start button ignore the tap: wait and tap again.
    for (int attempt = 0; attempt < 10 && manager && !manager->IsBattleProcess() && !manager->isBattleEnded;
         ++attempt) {
        AnswerOffers();
        level.topStage = TopStage();
        if (!Tap(game::MainSceneUi::StartButton)) {
            Frames(LandingFrames);
        }
    }
    if (!manager || !(manager->IsBattleProcess() || manager->isBattleEnded)) {
        return false;
    }
    _stuckAt = "battle";
    // The tap's first frame was the battle's first.
    const double start = _engine.GetTime().PreciseGameTime() - _engine.GetTime().FrameTime();
    double end = _engine.GetTime().PreciseGameTime();
    for (long frame = 0; manager && !manager->isBattleEnded; ++frame) {
        if (end - start > MaxBattleSeconds || frame > MaxBattleFrames) {
            level.stuck = true;
            break;
        }
        StrikeWhenCharged();
        Frames(1);
        end = _engine.GetTime().PreciseGameTime();
    }
    level.battleSeconds = static_cast<float>(end - start);
    if (manager) {
        level.healthLeft = HealthLeft(manager->GetAlly());
        level.enemyHealthLeft = HealthLeft(manager->GetEnemies());
    }
    for (const game::MeleeUnit* fighter : _engine.GetScene().FindObjectsOfType<game::MeleeUnit>(true)) {
        level.longestIdleOutsideReach =
            std::max(level.longestIdleOutsideReach, fighter->LongestIdleOutsideReach());
    }
    if (level.stuck) {
        return false;
    }
    _stuckAt = "result";
    auto* window = _engine.GetScene().FindObjectOfType<game::WinWindow>(true);
    for (int frame = 0; frame < MaxLobbyFrames && (window == nullptr || !window->IsShowing()); ++frame) {
        Frames(1);
    }
    if (window == nullptr || !window->IsShowing()) {
        return false;
    }
    level.won = window->Won();
    level.coins = window->Reward();
    const engine::Ref<game::WinWindow> result(window);
    // The window's callback pays the wheel's extra into the balance while the window is still there;
    // what the next level's start does to the balance is not this level's.
    float extra = 0.0f;
    float last = game::User::Balance();
    level.balanceAfter = last;
    engine::Subscription paid = game::User::OnBalanceUpdated.Subscribe([&extra, &last, &result, &level] {
        const float now = game::User::Balance();
        if (result) {
            extra += std::max(0.0f, now - last);
            level.balanceAfter = now;
        }
        last = now;
    });
    // Some of the time the bot watches the video for the wheel's extra, tapping while the highlight
    // runs; otherwise it waits for the no-thanks button. A claim that plays no video leaves the window
    // up, and the bot declines then.
    // Claimed is what the ad layer says: a video for the wheel watched to its end, not merely a tap.
    const game::AdsManager* ads = game::AdsManager::Instance();
    const int watched = ads != nullptr ? ads->RewardedCompletions() : 0;
    bool tapped = false;
    const bool claims = _player.ClaimsWheel(_choices);
    if (claims && WaitUntilOpen(game::MainSceneUi::ClaimButton)) {
        // The player watches the opened wheel a while; a tap the window did not take is tapped again.
        Frames(static_cast<int>(_choices() % ClaimWaitFrames));
        for (int frame = 0; !tapped && frame < MaxResultFrames && result && result->IsShowing(); ++frame) {
            tapped = Tap(game::MainSceneUi::ClaimButton);
            if (!tapped) {
                Frames(1);
            }
        }
    }
    for (int frame = 0; frame < MaxResultFrames && result && result->IsShowing(); ++frame) {
        if (!Tap(game::MainSceneUi::NoThanksButton)) {
            Frames(1);
        }
    }
    if (result && result->IsShowing()) {
        return false;
    }
    level.claimTapped = tapped;
    level.claimed = tapped && ads != nullptr && ads->RewardedCompletions() > watched;
    paid.Reset();
    level.coins += extra;
    level.coinsWheel = extra;
    Answered("wheel", level.claimed ? "taken" : (claims ? "failed" : "declined"));
    return true;
}

void Autoplay::StrikeWhenCharged() {
    auto* drone = _engine.GetScene().FindObjectOfType<game::BayraktartController>();
    // The button shows the charge ("2/2") and pulses when the drone is ready; on the tutorial level
    // the finger shows when it may fly.
    if (drone != nullptr && drone->CanActivate() && drone->CanStart() &&
        drone->CurrentRocketCount() >= drone->MaxRocketCount()) {
        Tap(game::DroneScene::ButtonName);
    }
}

float Autoplay::HealthLeft(const std::vector<engine::Ref<game::BattleUnit>>& side) {
    double full = 0.0;
    double left = 0.0;
    for (const auto& ref : side) {
        if (const game::BattleUnit* unit = ref.Get()) {
            full += unit->MaxHealth();
            left += std::max(0.0f, unit->Health());
        }
    }
    return full > 0.0 ? static_cast<float>(std::min(1.0, left / full)) : 0.0f;
}

Autoplay::~Autoplay() {
    if (_startStore != nullptr) {
        _engine.GetSceneManager().SetBeforeLoad({});
    }
}

void Autoplay::SetStartStore(const engine::MemoryPreferenceStore* store) {
    _startStore = store;
    _sceneStart = StartState();
    _engine.GetSceneManager().SetBeforeLoad(
        store != nullptr ? std::function<void()>([this] { _sceneStart = StartState(); }) : nullptr);
}

nlohmann::ordered_json Autoplay::StartState() const {
    return _startStore != nullptr ? ValuesJson(_startStore->Values()) : nlohmann::ordered_json::object();
}

int Autoplay::TopStage() const {
    const game::BattleManager* battle = Battle();
    int top = 0;
    if (battle != nullptr) {
        for (const auto& ref : battle->GetAlly()) {
            if (const game::BattleUnit* unit = ref.Get()) {
                top = std::max(top, unit->data->lvl);
            }
        }
    }
    return top;
}

bool Autoplay::Stuck(const AutoplayLevel& level, const char* where, const std::string& line, std::FILE* out) {
    if (out != nullptr) {
        std::fprintf(out, "autoplay: %s\n", line.c_str());
    }
    if (_records != nullptr) {
        _records->Stuck(level.number, level.attempt, where, level.battleSeconds);
        // The levels that came to an end; a cut-off battle is kept with the results but was not played out.
        const auto finished = std::count_if(_results.begin(), _results.end(),
                                            [](const AutoplayLevel& played) { return !played.stuck; });
        _records->End(AutoplayOutcome::Stuck, static_cast<int>(finished));
    }
    return false;
}

bool Autoplay::Play(int levels, std::FILE* out) {
    AutoplayOutcome end = AutoplayOutcome::Levels;
    int attempt = 0;
    int lastNumber = 0;
    for (int played = 0; played < levels; ++played) {
        _level = AutoplayLevel{};
        AutoplayLevel& level = _level;
        level.number = game::User::LvlCounter();
        if (!WaitForLobby()) {
            return Stuck(level, "lobby", "the level did not come up", out);
        }
        level.number = game::User::LvlCounter();
        level.index = game::User::GetLevel();
        attempt = level.number == lastNumber ? attempt + 1 : 1;
        lastNumber = level.number;
        level.attempt = attempt;
        _tally.Reset();
        _merges = 0;
        level.start = _sceneStart;
        level.balanceStart = game::User::Balance();
        const double opened = _engine.GetTime().PreciseGameTime();
        // In the lobby the balance falls by what the units cost and rises by what sold units pay
        // back; the bonus's coins are counted by its answer.
        float lobbyBalance = level.balanceStart;
        bool inLobby = true;
        engine::Subscription lobby = game::User::OnBalanceUpdated.Subscribe([&] {
            const float now = game::User::Balance();
            if (inLobby) {
                (now < lobbyBalance ? level.spent : level.coinsSales) += std::abs(now - lobbyBalance);
            }
            lobbyBalance = now;
        });
        const int stage = game::User::TutorStage();
        if (!PlayLobby()) {
            return Stuck(level, "lobby",
                         "level " + std::to_string(level.number) +
                             ": the lobby offers nothing to tap at tutorial stage " + std::to_string(stage),
                         out);
        }
        inLobby = false;
        const bool fought = FightAndTakeResult(level);
        lobby.Reset();
        level.coinsSales = std::max(0.0f, level.coinsSales - level.coinsBonus);
        level.levelSeconds = static_cast<float>(_engine.GetTime().PreciseGameTime() - opened);
        if (!fought) {
            if (level.stuck) {
                _results.push_back(level);
            }
            return Stuck(level, _stuckAt, "level " + std::to_string(level.number) + " got stuck", out);
        }
        level.merges = _merges;
        level.bought = _tally.Bought();
        level.droneStrikes = _tally.DroneStrikes();
        level.videos = _tally.Videos();
        _results.push_back(level);
        if (out != nullptr) {
            std::fprintf(out, "%s\n", Line(level).c_str());
            std::fflush(out);
        }
        if (_records != nullptr) {
            _records->Level(level);
        }
        if (level.won && _stops.throughLevel > 0 && level.number >= _stops.throughLevel) {
            end = AutoplayOutcome::Through;
            break;
        }
        if (!level.won && _stops.maxTries > 0 && attempt >= _stops.maxTries) {
            if (out != nullptr) {
                std::fprintf(out, "autoplay: level %d lost %d times in a row: a wall\n", level.number,
                             attempt);
            }
            if (_records != nullptr) {
                _records->Wall(level.number, attempt);
            }
            end = AutoplayOutcome::Wall;
            break;
        }
    }
    if (out != nullptr) {
        std::fprintf(out, "%s\n", Summary(_results).c_str());
    }
    if (_records != nullptr) {
        _records->End(end, static_cast<int>(_results.size()));
    }
    return true;
}

}  // namespace app
