#pragma once
// The base of every behaviour on a GameObject: the lifecycle steps, enabling, and routines.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"

namespace engine {

class Container;
class Engine;
class GameObject;
class Routine;
class Scene;
class Transform;

// Steps, all empty by default, in the order an object meets them:
//   OnCreate   once, when the component is created (after the whole scene build or prefab build)
//   OnEnable   each time it becomes active (enabled, on an object active in the hierarchy)
//   OnInject   once after a scene build, after the installers bound the scene's instances
//   OnStart    once, before its first OnUpdate, after every OnCreate of the same build and after OnInject
//   OnUpdate / OnLateUpdate   each frame while active
//   OnDisable  each time it stops being active (also before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed (at the end of the frame)
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    // Kept from the moment the component joins its object: steps reach them every frame.
    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const { return *_engine; }

    bool IsEnabled() const { return _enabled; }
    // A component can be switched off on its own: OnDisable now, OnEnable when switched back on.
    void SetEnabled(bool enabled);
    // Enabled, created, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _active; }
    bool IsStarted() const { return _started; }
    // Destroy was asked for and the end of the frame has not come yet.
    bool IsDestroyPending() const { return _destroyPending; }

    // Runs the body at once up to its first wait. Yields an empty handle when it finished right away,
    // or when the object is inactive (nothing runs then).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int RoutineCount() const { return _routineCount; }

    // Shortcuts to the object's components, defined in engine/core/GameObject.h.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

    // The component has just joined its object, before any step: bookkeeping only.
    virtual void OnAttach() {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnInject(const Container& container) { (void)container; }
    virtual void OnStart() {}
    // The empty steps mark the component as having none, so the scene stops visiting it each frame.
    virtual void OnUpdate() { _hasNoUpdate = true; }
    virtual void OnLateUpdate() { _hasNoLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    Engine* _engine = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _active = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    bool _destroyed = false;
    bool _hasNoUpdate = false;
    bool _hasNoLateUpdate = false;
    // Listed in the scene's per-frame update and late update lists (active, with such a step).
    bool _inUpdating = false;
    bool _inLateUpdating = false;
    int _routineCount = 0;
    // The scene's creation order, which the per-frame lists keep.
    std::uint64_t _order = 0;
};

}  // namespace engine
