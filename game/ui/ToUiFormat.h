#pragma once
// The text of every coin, cost and reward label: whole numbers below 1000, then 1.5K, 12.35K, 1.23M, ...

#include <string>

namespace game {

// The decimal mark is the current language's (1,5K in German).
std::string ToUiFormat(float value);
std::string ToUiFormat(float value, char decimalSeparator);

}  // namespace game
