#pragma once
// What loading the content gives: the whole content, or the one message that stopped the load.

#include <memory>
#include <string>

#include "game/content/GameContent.h"

namespace game {

struct ContentLoadResult {
    std::unique_ptr<const GameContent> content;  // nullptr when the load failed
    std::string error;                           // "<file>: <json path>: <fault>" when it failed

    bool Ok() const { return content != nullptr; }
};

}  // namespace game
