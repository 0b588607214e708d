/*
 * Keeps references to the scenery variants and, on a change of type, activates those that match
 * it; several may match, and with no match all end up hidden.
 */
#include "game/board/EnvironnementChangeControll.h"

#include "engine/core/GameObject.h"
#include "game/board/Environnement.h"

namespace game {

void EnvironnementChangeControll::SetEnvironnements(std::vector<Environnement*> environnements) {
    _environnements.clear();
    for (Environnement* environnement : environnements) {
        _environnements.emplace_back(environnement);
    }
}

void EnvironnementChangeControll::Change(EnvironnementType type) {
    for (auto& environnement : _environnements) {
        if (!environnement) {
            continue;
        }
        // A matching variant is switched off and on again, even if already shown.
        environnement->GetGameObject().SetActive(false);
        if (environnement->EnvironnementType == type) {
            environnement->GetGameObject().SetActive(true);
        }
    }
}

}  // namespace game
