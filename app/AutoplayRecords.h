#pragma once
// What the autoplay bot writes for tools to read: one JSON object per line for every level played, for
// a run stopped by a stuck game, for a level the player gave up on, and for the end of the run.

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Subscription.h"

namespace engine {
class IAnalytics;
}  // namespace engine

namespace app {

struct AutoplayLevel;

// Why a run ended.
enum class AutoplayOutcome {
    Levels,   // played every level it was asked to
    Through,  // won the last level it was asked to reach
    Wall,     // lost one level as many times as it was allowed to try
    Stuck,    // the game stopped answering: a level that did not come up or a battle cut off
};

class AutoplayRecords {
public:
    // Lines go to `out` (none when null); `bot` and `seed` are written into every line.
    AutoplayRecords(std::FILE* out, std::string bot, std::optional<unsigned> seed);

    void Level(const AutoplayLevel& level) const;
    // The game got stuck at `where` ("lobby", "start", "battle", "result") in this try of the level.
    void Stuck(int number, int attempt, const char* where, float battleSeconds) const;
    // The player lost the level in every one of `tries` tries and stops there.
    void Wall(int number, int tries) const;
    void End(AutoplayOutcome end, int played) const;

private:
    // {"record":..., "bot":..., "seed":..., then the record's own fields}
    void Write(const char* record, const nlohmann::ordered_json& fields) const;

    std::FILE* _out;
    std::string _bot;
    std::optional<unsigned> _seed;
};

// Counts what the game itself reports during one level: purchases, drone strikes, rewarded videos
// watched to the end. Lives as long as the engine's static events it listens to.
class AutoplayTally {
public:
    AutoplayTally();

    // Analytics that counts the videos the game reports and hands every event on to `inner` (may be
    // none). Install it as the engine's analytics service.
    std::unique_ptr<engine::IAnalytics> CountingAnalytics(std::unique_ptr<engine::IAnalytics> inner) const;

    void Reset();
    int Bought() const { return _counts->bought; }
    int DroneStrikes() const { return _counts->droneStrikes; }
    int Videos() const { return _counts->videos; }

    struct Counts {
        int bought = 0;
        int droneStrikes = 0;
        int videos = 0;
    };

private:
    // Shared with the analytics service, which the engine may keep after the bot is gone.
    std::shared_ptr<Counts> _counts = std::make_shared<Counts>();
    engine::Subscription _bought;
    engine::Subscription _strikes;
};

}  // namespace app
