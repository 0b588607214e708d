#pragma once
// The nation a unit kind belongs to: picks the flag icon shown behind the unit.

namespace game {

enum class NationType {
    Ukraine = 0,
    Chine = 1,
    Cheh = 2,
    German = 3,
    France = 4,
    UK = 5,
    USA = 6,
    Tyrkey = 7
};

inline constexpr int NationTypeCount = 8;

}  // namespace game
