#include "game/board/UILock.h"

#include <algorithm>

#include "engine/core/StaticReset.h"

namespace game {

bool UILock::_anyHeld = false;
std::vector<const UILock*> UILock::_holders;

namespace {
// A window that outlives its engine finds its lock already gone when it releases it.
engine::StaticReset resetLocks([] { UILock::ReleaseAll(); });
}  // namespace

void UILock::ReleaseAll() {
    _holders.clear();
    Refresh();
}

UILock::UILock() {
    // Room for every window of a scene to hold the board at once, so opening one allocates nothing.
    constexpr std::size_t Room = 16;
    if (_holders.capacity() < Room) {
        _holders.reserve(Room);
    }
}

UILock::~UILock() {
    Release();
}

void UILock::Hold() {
    if (!IsHeld()) {
        _holders.push_back(this);
    }
    Refresh();
}

void UILock::Release() {
    std::erase(_holders, this);
    Refresh();
}

bool UILock::IsHeld() const {
    return std::find(_holders.begin(), _holders.end(), this) != _holders.end();
}

void UILock::Refresh() {
    _anyHeld = !_holders.empty();
}

}  // namespace game
