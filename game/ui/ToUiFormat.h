#pragma once
// The text of every coin, cost and reward label: whole numbers below 1000, then 1.5K, 12.35K, 1.23M, ...

#include <string>

namespace game {

std::string ToUiFormat(float value);

}  // namespace game
