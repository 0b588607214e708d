#pragma once
// The autoplay bot: plays levels of the headless game through the pointer like a player would, and
// reports one line per level.

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class Engine;
class HeadlessPlatform;
class Runner;
}  // namespace engine

namespace game {
class BattleManager;
class MergedUnit;
}  // namespace game

namespace app {

struct Options;

// Loads the units' animation data from the assets folder into the engine; false with the reason.
bool InstallAnimations(engine::Engine& engine, const std::string& assetsDir, std::string& error);

// `mergefront --autoplay N`: a fresh player's game on the headless backend, never the saved one, so
// the same seed always plays the same levels. Returns the exit status.
int RunAutoplay(const Options& options);

struct AutoplayLevel {
    int number = 0;  // one-based level number of the level played
    bool won = false;
    float coins = 0.0f;          // earned by hits in the battle
    float battleSeconds = 0.0f;  // game time from the start to the end of the battle
};

class Autoplay {
public:
    // A battle that has not ended after this much game time counts as stuck and stops the run.
    static constexpr float MaxBattleSeconds = 600.0f;

    Autoplay(engine::Engine& engine, engine::HeadlessPlatform& platform, engine::Runner& runner)
        : _engine(engine), _platform(platform), _runner(runner) {}

    // Plays `levels` levels from whatever the game shows now, printing a line per level and a summary
    // to `out` (none when null). False when the game got stuck; the lines so far are kept.
    bool Play(int levels, std::FILE* out);
    const std::vector<AutoplayLevel>& Results() const { return _results; }

    static std::string Line(const AutoplayLevel& level);
    static std::string Summary(const std::vector<AutoplayLevel>& results);

private:
    bool WaitForLobby();
    void AnswerOffers();
    // Buys what it can afford while a cell is free; true when it bought anything.
    bool Buy();
    // Drags one unit onto an identical one; true when a merge was made.
    bool MergeOnce();
    void Drag(const game::MergedUnit& unit, int toCell);
    bool FightAndTakeResult(AutoplayLevel& level);
    game::BattleManager* Battle() const;
    void Frames(int count);

    engine::Engine& _engine;
    engine::HeadlessPlatform& _platform;
    engine::Runner& _runner;
    std::vector<AutoplayLevel> _results;
};

}  // namespace app
