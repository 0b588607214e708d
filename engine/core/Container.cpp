/*
 * Sweeps out each binding whose holder is empty or whose instance has died.
 */
#include "engine/core/Container.h"

namespace engine {

void Container::DropDead() {
    std::erase_if(_entries,
                  [](const auto& entry) { return !entry.second.holder || !entry.second.holder->IsLive(); });
}

}  // namespace engine
