#pragma once
// The battlefield variant a level is played in; consecutive levels of one type form one location.

namespace game {

enum class EnvironnementType { Default = 0, Dust = 1, Snow = 2 };

}  // namespace game
