#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}

Engine& Component::GetEngine() const {
    return _gameObject->GetScene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || dynamic_cast<Transform*>(this) != nullptr) {
        return;
    }
    _enabled = enabled;
    GetScene().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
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
