#pragma once
// One window's or overlay's hold on the board: the board takes no touches while any lock is held, so
// closing one of two open windows leaves the board locked under the other.

#include <vector>

namespace game {

class UILock {
public:
    UILock();
    ~UILock();
    UILock(const UILock&) = delete;
    UILock& operator=(const UILock&) = delete;

    // Both may be called any number of times; a lock is either held or not.
    void Hold();
    void Release();
    bool IsHeld() const;

    // True while any lock is held; what InputProvider::isUIShown reads.
    static const bool& AnyHeld() { return _anyHeld; }
    // Every lock let go at once: a new game starts with the board free.
    static void ReleaseAll();

private:
    static void Refresh();

    static bool _anyHeld;
    static std::vector<const UILock*> _holders;
};

}  // namespace game
