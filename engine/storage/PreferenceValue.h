#pragma once
// One stored preference: an int, a float or a string, tagged by which of the three it is.

#include <string>
#include <variant>

#include "engine/storage/IPreferenceStore.h"

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

inline PreferenceType TypeOf(const PreferenceValue& value) {
    return static_cast<PreferenceType>(value.index());
}

}  // namespace engine
