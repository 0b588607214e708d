#pragma once
// Shows the scenery variants of the level's type and hides the others.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/content/EnvironnementType.h"

namespace game {

class Environnement;

class EnvironnementChangeControll : public engine::Component {
public:
    void SetEnvironnements(std::vector<Environnement*> environnements);
    void Change(EnvironnementType type);

private:
    std::vector<engine::Ref<Environnement>> _environnements;
};

}  // namespace game
