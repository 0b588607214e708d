/*
 * Pools one-shot objects in one list, matched by the address in kind. Add enters a copy,
 * SwitchOffEnded deactivates it when its time is over, and Take hands it out again. Entries hold
 * Refs, so a copy destroyed elsewhere reads as null and is skipped.
 */
#include "engine/core/TimedCopies.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

GameObject* TimedCopies::Take(const void* kind, double endTime) {
    bool gone = false;
    for (Copy& copy : _copies) {
        GameObject* object = copy.object.Get();
        gone = gone || object == nullptr;
        if (object == nullptr || copy.playing || copy.kind != kind || object->IsDestroyPending()) {
            continue;
        }
        RetireIdentity(*object);
        // The old Ref reads as none once the identity is retired; without a new one this entry
        // would count as gone.
        copy.object = object;
        copy.playing = true;
        copy.endTime = endTime;
        return object;
    }
    // Erased after the loop, since erasing inside it would invalidate the iteration.
    if (gone) {
        std::erase_if(_copies, [](const Copy& copy) { return !copy.object; });
    }
    return nullptr;
}

void TimedCopies::Add(GameObject& object, const void* kind, double endTime, bool playing) {
    _copies.push_back(Copy{kind, Ref<GameObject>(&object), endTime, playing});
    if (!playing) {
        object.SetActive(false);
    }
}

std::size_t TimedCopies::CountOf(const void* kind) const {
    const auto sameKind = [kind](const Copy& copy) { return copy.kind == kind && copy.object; };
    return static_cast<std::size_t>(std::count_if(_copies.begin(), _copies.end(), sameKind));
}

std::size_t TimedCopies::SparesFor(const void* kind) const {
    // Integer division: 3 copies give 0 spares, 9 give 2.
    return CountOf(kind) / 4;
}

void TimedCopies::SwitchOffEnded(double now) {
    for (Copy& copy : _copies) {
        // With endTime 2.0, a clock at 1.9999995 already ends the copy.
        if (copy.playing && now + Time::DeadlineTolerance >= copy.endTime) {
            copy.playing = false;
            if (GameObject* object = copy.object.Get()) {
                object->SetActive(false);
            }
        }
    }
}

void TimedCopies::DestroyAll(Scene& scene) {
    for (Copy& copy : _copies) {
        if (GameObject* object = copy.object.Get()) {
            scene.Destroy(object);
        }
    }
    _copies.clear();
}

}  // namespace engine
