#pragma once
// The autoplay bot: plays levels through the pointer like a player would (taps on the lobby's and the
// result window's buttons, drags on the board), and reports one line per level. It drives whatever
// platform runs the engine through a scripted pointer: headless, or a window a person watches.

#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayRecords.h"
#include "app/BotPlayer.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class DesktopPlatform;
class Engine;
class EventSystem;
class IPreferenceStore;
class MemoryPreferenceStore;
class Runner;
class ScriptedPointer;
}  // namespace engine

namespace game {
class BattleManager;
class BattleUnit;
class MergedUnit;
}  // namespace game

namespace app {

struct Options;

// `mergefront --autoplay N`: without --profile a fresh player's game kept in memory, so the same seed
// always plays the same levels and the player's own save is never touched; with --profile DIR the game
// saved there, continued and saved again, its analytics written to DIR/events.jsonl. Returns the exit
// status. The levels played are also handed to `results` when given, and the lines go to `out`
// (none when null). `atEnd`, when given, sees the engine and the profile's store once the bot has
// played, before the engine goes (tests hash the final state there). With a window the same game is
// shown and heard at the clock's pace times --speed: fixed frame steps and the same seeded choices
// make it print the very lines the headless run prints.
struct AutoplayLevel;
using AutoplayEnd = std::function<void(engine::Engine&, const engine::IPreferenceStore&)>;
int RunAutoplay(const Options& options, std::vector<AutoplayLevel>* results = nullptr,
                std::FILE* out = stdout, const AutoplayEnd& atEnd = {},
                engine::DesktopPlatform* window = nullptr);

struct AutoplayLevel {
    int number = 0;   // one-based level number of the level played
    int index = 0;    // the level of the content played (drawn at random once the last one was won)
    int attempt = 1;  // how many times in a row the run has played this level number, this one included
    bool won = false;
    float coins = 0.0f;          // earned by hits in the battle, plus the wheel's extra when claimed
    float battleSeconds = 0.0f;  // game time from the start to the end of the battle
    bool claimed = false;        // the rewarded video for the wheel was watched
    bool claimTapped = false;    // the bot tapped the wheel's claim button (a video may not have played)
    // The longest a melee fighter of either side stood still with its target out of reach, in game time.
    float longestIdleOutsideReach = 0.0f;
    bool stuck = false;         // the battle had not ended when the bot gave up on it
    float balanceAfter = 0.0f;  // the balance once the result window had paid
    int bought = 0;             // units bought in the lobby
    int merges = 0;
    int sales = 0;         // units sold on the removal cell
    int topStage = 0;      // the highest unit stage on the board when the battle started
    int droneStrikes = 0;  // strikes the drone flew in the battle
    int videos = 0;        // rewarded videos watched to the end in this level
    // What was left of each side's health when the battle ended, as a share of what it started with.
    float healthLeft = 0.0f;
    float enemyHealthLeft = 0.0f;
    float balanceStart = 0.0f;  // the balance the lobby opened with (after a level's override)
    float spent = 0.0f;         // coins paid for units in the lobby
    float coinsSales = 0.0f;    // coins paid back for units sold
    float coinsBonus = 0.0f;    // coins of the bonus pop-up
    float coinsWheel = 0.0f;    // the wheel's extra (part of `coins`)
    int freeUnits = 0;          // free units taken
    float levelSeconds = 0.0f;  // game time from the lobby's opening to the result window's close
    // Each offer the level made and the answer: "taken", "declined", or "failed" (a video that did not
    // play); keyed "free_unit", "drone_upgrade", "bonus", "wheel".
    std::vector<std::pair<std::string, std::string>> offers;
    // The profile as the level's lobby opened (a fresh player's in-memory game only), so the level can
    // be played again from the very same board.
    nlohmann::ordered_json start;
};

// When a run stops early, besides after the levels it was asked to play.
struct AutoplayStops {
    int throughLevel = 0;  // stop once this level number was won (0: no such stop)
    int maxTries = 0;      // give up, recording a wall, after losing one level this many times (0: never)
};

class Autoplay {
public:
    // A pop-up's buttons and how its answer is recorded.
    enum class OfferKind { FreeUnit, Reveal, Video, Bonus };
    struct Offer;

    // A battle that has not ended after this much game time counts as stuck and stops the run.
    static constexpr float MaxBattleSeconds = 600.0f;

    Autoplay(engine::Engine& engine, engine::ScriptedPointer& pointer, engine::Runner& runner, unsigned seed,
             const BotPlayer& player = BotPlayer::Default())
        : _engine(engine), _pointer(pointer), _runner(runner), _choices(seed), _player(player) {}
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    const BotPlayer& Player() const { return _player; }
    void SetStops(AutoplayStops stops) { _stops = stops; }
    // Where the machine-readable record of every level goes besides the lines (none by default).
    void SetRecords(const AutoplayRecords* records) { _records = records; }
    // The in-memory profile whose state at each level's start goes into the records (none by default):
    // as the level's scene found it, before its start step offered the free unit or reset a balance,
    // so a level played again from it starts as it did.
    void SetStartStore(const engine::MemoryPreferenceStore* store);
    // What the game reports during a level; its analytics service counts the videos watched.
    const AutoplayTally& Tally() const { return _tally; }

    // Plays `levels` levels from whatever the game shows now, printing a line per level and a summary
    // to `out` (none when null). False when the game got stuck; the lines so far are kept.
    bool Play(int levels, std::FILE* out);
    const std::vector<AutoplayLevel>& Results() const { return _results; }

    static std::string Line(const AutoplayLevel& level);
    static std::string Summary(const std::vector<AutoplayLevel>& results);

    // Steps a script may take on its own (the screen gallery): waiting for a level's lobby, a tap on
    // a named control, a drag of a board unit onto a cell, frames.
    bool WaitForLobby();
    // Taps through whatever pop-up stands over the board (free unit, new kind, drone upgrade, ads).
    void AnswerOffers();
    // Plays the lobby up to the start tap, the introductory tutorial's way while it runs.
    bool PlayLobby();
    // Buys what it can afford with the lobby's buttons while a cell is free; true when it bought.
    bool Buy();
    // Drags one unit onto an identical one; true when a merge was made.
    bool MergeOnce();
    // Merges while pairs are left, if the player merges at all or the tutorial asks for it.
    void MergeAll(bool tutorial = false);
    void Drag(const game::MergedUnit& unit, int toCell);
    // A drag in its steps: the press on a board unit (false without a camera), the pointer carried
    // over a cell's world position, and the release (a bare release on the pointer).
    bool PickUp(const game::MergedUnit& unit);
    void CarryTo(glm::vec3 cell);
    engine::ScriptedPointer& Pointer() { return _pointer; }
    // Where the main camera shows a world point, in pixels; none without a camera.
    std::optional<glm::vec2> ScreenPoint(glm::vec3 world) const;
    // Taps the centre of the named control once its window has finished opening, when it is on
    // screen and the UI takes taps; true when the tap reached it (a button counted the click).
    bool Tap(std::string_view control);
    // Waits while the window holding the named control is still opening or closing; false when the
    // control is not on screen.
    bool WaitUntilOpen(std::string_view control);
    bool IsShown(std::string_view control) const;
    game::BattleManager* Battle() const;
    void Frames(int count);

private:
    engine::EventSystem* Events() const;
    int AllyCount() const;
    bool FightAndTakeResult(AutoplayLevel& level);
    // Calls the drone's strike with its button once it is fully charged and allowed to fly.
    void StrikeWhenCharged();
    int TopStage() const;
    // The share of a side's starting health its fighters still have.
    static float HealthLeft(const std::vector<engine::Ref<game::BattleUnit>>& side);
    nlohmann::ordered_json StartState() const;
    // Ends a run the game stopped answering in: the line, the record, false.
    bool Stuck(const AutoplayLevel& level, const char* where, const std::string& line, std::FILE* out);

    engine::Engine& _engine;
    engine::ScriptedPointer& _pointer;
    engine::Runner& _runner;
    std::mt19937 _choices;
    const BotPlayer& _player;
    AutoplayStops _stops;
    const AutoplayRecords* _records = nullptr;
    AutoplayTally _tally;
    // Answers one pop-up that is shown, as the player type would.
    void Answer(const Offer& offer);
    // Records an answer to an offer of the level being played.
    void Answered(const char* offer, const char* answer);

    const engine::MemoryPreferenceStore* _startStore = nullptr;
    // The start store's values at the last scene load, taken just before it.
    nlohmann::ordered_json _sceneStart = nlohmann::ordered_json::object();
    // Merges made in the level being played, and its offers' answers and coins.
    int _merges = 0;
    AutoplayLevel _level;
    // Where the last level stopped answering, when it did.
    const char* _stuckAt = "";
    std::vector<AutoplayLevel> _results;
};

}  // namespace app
