#pragma once
// One stored preference: an int, a float or a string (in that order, which the stored type names follow).

#include <string>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

}  // namespace engine
