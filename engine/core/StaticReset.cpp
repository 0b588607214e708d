/*
 * Keeps a list of the live resets, which add themselves when constructed and leave when destroyed.
 */
#include "engine/core/StaticReset.h"

#include <algorithm>

namespace engine {

StaticReset::StaticReset(std::function<void()> reset) : _reset(std::move(reset)) {
    All().push_back(this);
}

StaticReset::~StaticReset() {
    std::erase(All(), this);
}

std::vector<StaticReset*>& StaticReset::All() {
    // Built on first use, so statics in different source files can register in whatever order they
    // start.
    static std::vector<StaticReset*> all;
    return all;
}

void StaticReset::RunAll() {
    for (StaticReset* reset : All()) {
        if (reset->_reset) {
            reset->_reset();
        }
    }
}

}  // namespace engine
