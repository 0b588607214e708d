/*
 * Writes the given name into the label, if one is set.
 */
#include "game/collection/CollectionItem.h"

#include "engine/ui/Label.h"

namespace game {

void CollectionItem::Refresh(const std::string& name) {
    if (_name) {
        _name->SetText(name);
    }
}

}  // namespace game
