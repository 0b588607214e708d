#pragma once
// Kept copies of one-shot objects (an effect, a sound): each plays for a while, is then switched off,
// and is handed out again with a fresh identity, so a busy battle builds no new ones.

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;

class TimedCopies {
public:
    // A switched-off copy of `kind`, given a new identity (Refs to what it was read as none) and
    // kept as playing until `endTime`; nullptr when none is free. Copies that were destroyed from
    // outside are forgotten on the way.
    GameObject* Take(const void* kind, double endTime);
    // Keeps a new copy of `kind`, playing until `endTime` or, when not `playing`, switched off.
    void Add(GameObject& object, const void* kind, double endTime, bool playing);
    // How many spare copies to make with a new one: a quarter of those of its kind kept, so a crowd
    // bigger than any before, later in the battle, still finds one free.
    std::size_t SparesFor(const void* kind) const;
    // Copies of `kind` kept, playing or not.
    std::size_t CountOf(const void* kind) const;
    // Switches off every copy whose time is over at `now` (game time).
    void SwitchOffEnded(double now);
    // Destroys every copy kept.
    void DestroyAll(Scene& scene);
    // Copies kept, playing or waiting to be played again.
    std::size_t Size() const { return _copies.size(); }

private:
    struct Copy {
        const void* kind = nullptr;
        Ref<GameObject> object;
        double endTime = 0.0;  // game time at which it is switched off
        bool playing = false;
    };

    std::vector<Copy> _copies;
};

}  // namespace engine
