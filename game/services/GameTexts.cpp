/*
 * Fills the engine's house ad texts with the game's English wording for the banner, the consent
 * question and the ad titles.
 */
#include "game/services/GameTexts.h"

namespace game {

engine::HouseAdTexts GameHouseAdTexts() {
    engine::HouseAdTexts texts;
    texts.banner = "Merge more, win more - house ad";
    texts.consentQuestion = "May we show you ads picked for you?";
    texts.accept = "Accept";
    texts.decline = "Decline";
    texts.interstitialTitle = "Advertisement";
    texts.rewardedTitle = "Watch to the end for your reward";
    return texts;
}

}  // namespace game
