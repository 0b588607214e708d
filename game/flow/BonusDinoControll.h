#pragma once
// The bonus runner that crosses the scene; held by the battle manager, driven by the bonus pop-up.

#include "engine/core/Component.h"

namespace game {

class BonusDinoControll : public engine::Component {};

}  // namespace game
