#pragma once
// A kind of player the autoplay bot plays as: what it buys, whether it merges, which videos it watches.

#include <random>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct BotPlayer {
    // Buying rule: the cheaper kind (the one the army has fewer of on equal prices), or one kind only.
    enum class Buys { Cheaper, MeleeOnly };

    const char* name = "";
    const char* description = "";
    bool merges = true;
    Buys buys = Buys::Cheaper;
    // Takes the offers that play a rewarded video (the drone upgrade); the wheel has its own rule.
    bool watchesOffers = true;
    // Claims the wheel's video once in this many result windows on average; 0 never, 1 always.
    unsigned claimOneIn = 3;
    // Claims the bonus pop-up's coins (they pay without a video). A free unit is always taken: its
    // pop-up can only be left by claiming.
    bool takesBonus = true;

    // Whether to claim the wheel this time; draws from `choices` only for a player who sometimes claims.
    bool ClaimsWheel(std::mt19937& choices) const;

    // The player types, the default first.
    static std::span<const BotPlayer> All();
    static const BotPlayer& Default() { return All().front(); }
    // The type of that name, or none.
    static const BotPlayer* Find(std::string_view name);
    // "default, no-merge, ..." for the usage text.
    static std::string Names();
};

}  // namespace app
