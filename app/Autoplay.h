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

#include "engine/math/Math.h"

namespace engine {
class DesktopPlatform;
class Engine;
class EventSystem;
class IPreferenceStore;
class Runner;
class ScriptedPointer;
}  // namespace engine

namespace game {
class BattleManager;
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
    int number = 0;  // one-based level number of the level played
    bool won = false;
    float coins = 0.0f;          // earned by hits in the battle, plus the wheel's extra when claimed
    float battleSeconds = 0.0f;  // game time from the start to the end of the battle
    bool claimed = false;        // the rewarded video for the wheel was watched
    // The longest a melee fighter of either side stood still with its target out of reach, in game time.
    float longestIdleOutsideReach = 0.0f;
    bool stuck = false;  // the battle had not ended when the bot gave up on it
};

class Autoplay {
public:
    // A battle that has not ended after this much game time counts as stuck and stops the run.
    static constexpr float MaxBattleSeconds = 600.0f;
    // The bot claims the wheel once in this many result windows, on average.
    static constexpr unsigned ClaimOneIn = 3;

    Autoplay(engine::Engine& engine, engine::ScriptedPointer& pointer, engine::Runner& runner, unsigned seed)
        : _engine(engine), _pointer(pointer), _runner(runner), _choices(seed) {}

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
    void MergeAll();
    void Drag(const game::MergedUnit& unit, int toCell);
    // A drag in its steps: the press on a board unit (false without a camera), the pointer carried
    // over a cell's world position, and the release (a bare release on the pointer).
    bool PickUp(const game::MergedUnit& unit);
    void CarryTo(glm::vec3 cell);
    engine::ScriptedPointer& Pointer() { return _pointer; }
    // Where the main camera shows a world point, in pixels; none without a camera.
    std::optional<glm::vec2> ScreenPoint(glm::vec3 world) const;
    // Taps the centre of the named control when it is on screen and the UI takes taps; false otherwise.
    bool Tap(std::string_view control);
    bool IsShown(std::string_view control) const;
    game::BattleManager* Battle() const;
    void Frames(int count);

private:
    engine::EventSystem* Events() const;
    int AllyCount() const;
    bool FightAndTakeResult(AutoplayLevel& level);

    engine::Engine& _engine;
    engine::ScriptedPointer& _pointer;
    engine::Runner& _runner;
    std::mt19937 _choices;
    std::vector<AutoplayLevel> _results;
};

}  // namespace app
