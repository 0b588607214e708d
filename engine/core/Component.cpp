/*
 * Handles a component's enable switch and its routines, passing the work on to the scene or to the
 * engine's routine scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // The Transform is its own transform; it cannot be switched off.
    if (_enabled == enabled || _transform == this) {
        return;
    }
    _enabled = enabled;
    // The flag is set beforehand, so the scene sees the new state when it refreshes this
    // component.
    GetScene().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The destroyed flag is tested first, so the object is not consulted for a destroyed
    // component.
    if (_destroyed || !_gameObject->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on the inactive object '" + _gameObject->Name() + "'");
        return {};
    }
    return GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().GetRoutines().StopAll(*this);
}

}  // namespace engine
