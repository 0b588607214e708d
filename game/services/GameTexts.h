#pragma once
// The game's own words that engine parts show for it: the window's title and the house ads' texts.

#include "engine/ui/HouseAdView.h"

namespace game {

inline constexpr const char* GameTitle = "Merge Front";

engine::HouseAdTexts GameHouseAdTexts();

}  // namespace game
