/*
 * Keeps the bot's player types in one constant table and looks them up by position or name;
 * results point into static storage, so callers never free them.
 */
#include "app/BotPlayer.h"

#include <array>

namespace app {

namespace {

// The default type must stay first, because Default() returns the front entry. The size is spelled
// out: with fewer rows than it says, blank players would fill the rest.
constexpr std::array<BotPlayer, 5> Players{{
    {"default", "merges every pair, takes the drone upgrade, claims the wheel one time in three", true,
     BotPlayer::Buys::Cheaper, true, 3, true},
    {"no-merge", "never merges", false, BotPlayer::Buys::Cheaper, true, 3, true},
    {"one-kind", "buys melee units only", true, BotPlayer::Buys::MeleeOnly, true, 3, true},
    {"no-videos", "never watches a video: declines the drone upgrade and the wheel", true,
     BotPlayer::Buys::Cheaper, false, 0, true},
    {"always-claim", "claims the wheel every time", true, BotPlayer::Buys::Cheaper, true, 1, true},
}};

}  // namespace

bool BotPlayer::ClaimsWheel(std::mt19937& choices) const {
    // Settles 0 and 1 before the modulo, which would divide by zero at 0.
    if (claimOneIn <= 1) {
        return claimOneIn == 1;
    }
    // With claimOneIn 3, draws of 0, 3 or 6 claim and 7 declines.
    return choices() % claimOneIn == 0;
}

std::span<const BotPlayer> BotPlayer::All() {
    return Players;
}

const BotPlayer* BotPlayer::Find(std::string_view name) {
    for (const BotPlayer& player : Players) {
        if (name == player.name) {
            return &player;
        }
    }
    return nullptr;
}

std::string BotPlayer::Names() {
    std::string names;
    for (const BotPlayer& player : Players) {
        names += (names.empty() ? "" : ", ") + std::string(player.name);
    }
    return names;
}

}  // namespace app
