/*
 * Writes an autoplay run as JSON objects, one per line, and counts what the game reports while a
 * level is played. Level, Stuck, Wall and End each build their own fields and pass them to Write,
 * which puts the shared keys in front and flushes the line. The tally gathers purchases and drone
 * strikes from game events, and watched videos from an analytics wrapper. All of them add to one
 * shared block of counts, which Reset zeroes between measurements.
 */
#include "app/AutoplayRecords.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "engine/platform/sdk/IAnalytics.h"
#include "game/board/UnitsProvider.h"
#include "game/drone/BayraktartController.h"

namespace app {

namespace {

const char* ToString(AutoplayOutcome end) {
    switch (end) {
        case AutoplayOutcome::Levels:
            return "levels";
        case AutoplayOutcome::Through:
            return "through";
        case AutoplayOutcome::Wall:
            return "wall";
        case AutoplayOutcome::Stuck:
            return "stuck";
    }
    return "levels";
}

// Seconds and coins to the cent: the records are read by people as well as by scripts.
double Round2(double value) {
    // Rounds halves away from zero: 12.3456 becomes 1234.56, then 1235, and gives 12.35.
    return std::round(value * 100.0) / 100.0;
}

// Shares to a thousandth.
double Round3(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

class VideoCountingAnalytics final : public engine::IAnalytics {
public:
    // The counts are shared with the tally, so they stay valid whichever of the two is destroyed
    // first; `inner` is owned and may be null.
    VideoCountingAnalytics(std::shared_ptr<AutoplayTally::Counts> counts,
                           std::unique_ptr<engine::IAnalytics> inner)
        : _counts(std::move(counts)), _inner(std::move(inner)) {}

    void Initialize() override {
        if (_inner != nullptr) {
            _inner->Initialize();
        }
    }
    void Send(const engine::AnalyticsEvent& event) override {
        // The game reports a rewarded video as shown only once it was watched to the end.
        if (event.kind == engine::AnalyticsKind::Ad && event.action == engine::AdAction::Show &&
            event.adType == engine::AdType::RewardedVideo) {
            // Counted before forwarding, so videos are tallied even when there is no inner
            // service.
            ++_counts->videos;
        }
        if (_inner != nullptr) {
            _inner->Send(event);
        }
    }

private:
    std::shared_ptr<AutoplayTally::Counts> _counts;
    std::unique_ptr<engine::IAnalytics> _inner;
};

}  // namespace

AutoplayRecords::AutoplayRecords(std::FILE* out, std::string bot, std::optional<unsigned> seed)
    : _out(out), _bot(std::move(bot)), _seed(seed) {}

// `fields` must be a JSON object, since update() throws on anything else. A key in it that repeats
// a shared one would replace that value.
void AutoplayRecords::Write(const char* record, const nlohmann::ordered_json& fields) const {
    if (_out == nullptr) {
        return;
    }
    nlohmann::ordered_json line = {{"record", record}, {"bot", _bot}};
    // An absent seed is written as null, so every line has the key.
    line["seed"] = _seed.has_value() ? nlohmann::ordered_json(*_seed) : nlohmann::ordered_json(nullptr);
    line.update(fields);
    // dump() without an indent escapes line breaks inside strings, which keeps each record on a
    // single line.
    std::fprintf(_out, "%s\n", line.dump().c_str());
    // Flushed per record, so the lines already written survive if the process dies later in the
    // run.
    std::fflush(_out);
}

// `coins` already includes the wheel's extra, so the hits' share is the difference: 120 coins with
// 40 from the wheel give coins_hits 80.
void AutoplayRecords::Level(const AutoplayLevel& level) const {
    const nlohmann::ordered_json fields = {
        {"level", level.number},
        {"index", level.index},
        {"try", level.attempt},
        {"won", level.won},
        {"battle_s", Round2(level.battleSeconds)},
        {"coins", Round2(level.coins)},
        {"balance", Round2(level.balanceAfter)},
        {"bought", level.bought},
        {"merges", level.merges},
        {"sales", level.sales},
        {"top_stage", level.topStage},
        {"drone_strikes", level.droneStrikes},
        {"videos", level.videos},
        {"claimed", level.claimed},
        {"claim_tapped", level.claimTapped},
        {"health_left", Round3(level.healthLeft)},
        {"enemy_health_left", Round3(level.enemyHealthLeft)},
        {"balance_start", Round2(level.balanceStart)},
        {"spent", Round2(level.spent)},
        {"coins_hits", Round2(level.coins - level.coinsWheel)},
        {"coins_wheel", Round2(level.coinsWheel)},
        {"coins_bonus", Round2(level.coinsBonus)},
        {"coins_sales", Round2(level.coinsSales)},
        {"free_units", level.freeUnits},
        {"level_s", Round2(level.levelSeconds)},
    };
    nlohmann::ordered_json line = fields;
    nlohmann::ordered_json offers = nlohmann::ordered_json::object();
    for (const auto& [offer, answer] : level.offers) {
        // A pop-up offered twice in one level (after a failed video) keeps its last answer.
        offers[offer] = answer;
    }
    line["offers"] = offers;
    // A default-constructed JSON value is null and counts as empty, so levels without a captured
    // profile leave the key out.
    if (!level.start.empty()) {
        line["start"] = level.start;
    }
    Write("level", line);
}

void AutoplayRecords::Stuck(int number, int attempt, const char* where, float battleSeconds) const {
    const nlohmann::ordered_json fields = {
        {"level", number}, {"try", attempt}, {"where", where}, {"battle_s", Round2(battleSeconds)}};
    Write("stuck", fields);
}

void AutoplayRecords::Wall(int number, int tries) const {
    Write("wall", {{"level", number}, {"tries", tries}});
}

void AutoplayRecords::End(AutoplayOutcome end, int played) const {
    Write("end", {{"reason", ToString(end)}, {"played", played}});
}

// The handlers capture the shared counts rather than `this`, so `_counts` has to be initialised
// before both subscriptions.
AutoplayTally::AutoplayTally()
    : _bought(game::UnitsProvider::UnitBought.Subscribe([counts = _counts] { ++counts->bought; })),
      _strikes(game::BayraktartController::OnBayraktarActivated.Subscribe(
          [counts = _counts] { ++counts->droneStrikes; })) {}

std::unique_ptr<engine::IAnalytics> AutoplayTally::CountingAnalytics(
    std::unique_ptr<engine::IAnalytics> inner) const {
    return std::make_unique<VideoCountingAnalytics>(_counts, std::move(inner));
}

// Zeroes the block in place; pointing `_counts` at a new one would leave the handlers and the
// analytics wrapper counting into the old.
void AutoplayTally::Reset() {
    *_counts = Counts{};
}

}  // namespace app
