#pragma once
// One scenery variant of the battlefield (default, dust, snow).

#include "engine/core/Component.h"
#include "game/content/EnvironnementType.h"

namespace game {

class Environnement : public engine::Component {
public:
    game::EnvironnementType EnvironnementType = game::EnvironnementType::Default;
};

}  // namespace game
