/*
 * Holds a tree of game objects and takes their components from creation to removal. An added
 * component goes through Create to RefreshComponent, which enables it, enters it in the frame
 * lists and queues its start; RunStartSteps and the two frame walks take it from there. Destroy
 * marks and queues, RunDestroys later runs the closing steps, and Compact frees the memory some
 * time after that. Steps may add, switch or destroy objects while a loop is running, so loops that
 * run steps go by index, copy their list first or adjust their position.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/IInstaller.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A step that throws logs an error and the frame goes on.
template <class F>
void Guarded(const Component& component, const char* stepName, F&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Log::Error(std::string(stepName) + " of '" + component.GetGameObject().Name() +
                   "' failed: " + error.what());
    } catch (...) {
        Log::Error(std::string(stepName) + " of '" + component.GetGameObject().Name() + "' failed");
    }
}

}  // namespace

Scene::Scene(Engine& engine) : _engine(engine) {}

Scene::~Scene() {
    // The engine's routine scheduler must still exist at this point, because destroying components
    // stops their routines through it.
    DestroyAll();
}

void Scene::SafeStep(Component& component, void (Component::*step)(), const char* stepName) {
    Guarded(component, stepName, [&] { (component.*step)(); });
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> created(new GameObject(*this, std::move(name)));
    GameObject* object = created.get();
    _objects.push_back(std::move(created));
    Transform& transform = object->GetTransform();
    // These are the same links OnComponentAdded sets on a component; here they are set directly on
    // the object's Transform.
    transform._transform = &transform;
    transform._scene = this;
    transform._engine = &_engine;
    // With a destroyed parent the new object becomes a root. Under a live one it takes over the
    // parent's active state, and a parent waiting for destruction passes that mark on, so the
    // newcomer goes with it.
    if (parent != nullptr && !parent->GetGameObject()._destroyed) {
        transform._parent = parent;
        parent->_children.push_back(&transform);
        object->_activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
        if (parent->GetGameObject()._destroyPending) {
            MarkDestroyPending(*object);
        }
    } else {
        _roots.push_back(&transform);
    }
    return object;
}

GameObject* Scene::Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = CreateGameObject(prefab.name, parent);
        if (prefab.build) {
            prefab.build(*root);
        } else {
            Log::Error("Prefab '" + prefab.name + "' has nothing to build");
        }
        // Placed while the scope is still open, so the creation steps it holds back already see
        // the final position and rotation.
        root->GetTransform().SetPositionAndRotation(position, rotation);
    }
    return root;
}

// Leaves the root's transform as the build function set it.
GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    GameObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = CreateGameObject(prefab.name, parent);
        if (prefab.build) {
            prefab.build(*root);
        } else {
            Log::Error("Prefab '" + prefab.name + "' has nothing to build");
        }
    }
    return root;
}

// Remembers how many components an outer build already has waiting, so that a nested build creates
// just its own. With 3 waiting and 2 added here, the destructor takes entries 3 and 4 and cuts the
// list back to 3.
Scene::BuildScope::BuildScope(Scene& scene) : _scene(scene), _first(scene._pendingCreate.size()) {
    ++_scene._buildDepth;
}

Scene::BuildScope::~BuildScope() {
    // Lowered before the creation steps run: once the outermost scope closes, a component added by
    // such a step is created on the spot instead of waiting for a scope that no longer exists.
    --_scene._buildDepth;
    auto& pending = _scene._pendingCreate;
    if (_first >= pending.size()) {
        return;
    }
    // Taken out first: creation steps may add components, which then belong to an outer build. A
    // build inside a creation step stacks its own batch after this one and takes it off again.
    auto& creating = _scene._creating;
    const std::size_t start = creating.size();
    creating.insert(creating.end(), pending.begin() + static_cast<std::ptrdiff_t>(_first), pending.end());
    const std::size_t end = creating.size();
    pending.resize(_first);
    // Indexed because a build inside a creation step appends to the same vector and may reallocate
    // it.
    for (std::size_t i = start; i < end; ++i) {
        _scene.Create(*creating[i]);
    }
    creating.resize(start);
}

void Scene::OnComponentAdded(Component& component) {
    component._transform = &component.GetGameObject().GetTransform();
    component._scene = this;
    component._engine = &_engine;
    // The frame lists are sorted by this number, so it must be set before the component can become
    // active and must not change while it is listed.
    component._order = _nextOrder++;
    component.OnAttach();
    _components.push_back(&component);
    if (component.GetGameObject()._destroyPending) {
        component._destroyPending = true;
    }
    if (_buildDepth > 0) {
        _pendingCreate.push_back(&component);
    } else {
        Create(component);
    }
}

void Scene::Create(Component& component) {
    if (component._created || component._destroyed) {
        return;
    }
    // Set before the step, so a nested call returns at once. It also stays set when OnCreate
    // throws: SafeStep logs the error and the component is still enabled below.
    component._created = true;
    SafeStep(component, &Component::OnCreate, "OnCreate");
    RefreshComponent(component);
}

// Recomputes the active state of an object and passes a change down the tree. Components are
// refreshed before children, so a parent's OnEnable or OnDisable runs ahead of those below it.
void Scene::RefreshActive(GameObject& object, bool parentActive) {
    const bool was = object._activeInHierarchy;
    const bool now = parentActive && object._activeSelf && !object._destroyed;
    object._activeInHierarchy = now;
    // Descendants depend on this object's state alone, so an unchanged result ends the descent.
    // Switching an object on under an inactive parent stops here, false before and after.
    if (was == now) {
        return;
    }
    // Indices, not iterators: the steps may add components and children.
    for (std::size_t i = 1; i < object._components.size(); ++i) {
        RefreshComponent(*object._components[i]);
    }
    // RefreshComponent stops no routines, so they are ended here when the object becomes inactive.
    if (!now) {
        for (std::size_t i = 1; i < object._components.size(); ++i) {
            // Most components run no routines; they need no search of the scheduler.
            if (object._components[i]->RoutineCount() > 0) {
                _engine.GetRoutines().StopAll(*object._components[i]);
            }
        }
    }
    const auto& children = object.GetTransform()._children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Reads the field again instead of using the earlier result, because a step above may have
        // switched this object in the meantime.
        RefreshActive(children[i]->GetGameObject(), object._activeInHierarchy);
    }
}

void Scene::RefreshComponent(Component& component) {
    if (!component._created || component._destroyed) {
        return;
    }
    const bool desired = component._enabled && component.GetGameObject()._activeInHierarchy;
    // Acting on a real change alone keeps OnEnable and OnDisable strictly alternating, however
    // often this is called.
    if (desired == component._active) {
        return;
    }
    // The flag changes before the step runs, so a nested refresh from inside OnEnable or OnDisable
    // compares against the new state.
    SetActiveFlag(component, desired);
    if (desired) {
        SafeStep(component, &Component::OnEnable, "OnEnable");
        // OnEnable may have switched the component off again, so the active flag is checked once
        // more before queueing.
        if (!component._started && component._active) {
            QueueStart(component);
        }
    } else {
        SafeStep(component, &Component::OnDisable, "OnDisable");
    }
}

void Scene::QueueStart(Component& component) {
    if (!component._startQueued) {
        component._startQueued = true;
        _startQueue.push_back(&component);
    }
}

void Scene::RunStartSteps() {
    // Starts may create components that start in this same pass.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* component = _startQueue[i];
        // Cleared even when the start is skipped below; otherwise QueueStart would ignore the
        // component on its next activation.
        component->_startQueued = false;
        if (component->_started || !component->_active || component->_destroyPending ||
            component->_destroyed) {
            continue;  // an inactive one is queued again when it is activated
        }
        // Set before the step, so a start that throws is logged once and not tried again.
        component->_started = true;
        SafeStep(*component, &Component::OnStart, "OnStart");
    }
    _startQueue.clear();
}

void Scene::SetActiveFlag(Component& component, bool active) {
    component._active = active;
    // Most switches leave a list as it is (a renderer is in neither); only a change searches it.
    const bool updating = active && !component._hasNoUpdate;
    if (component._inUpdating != updating) {
        SyncFrameList(_updating, component, &Component::_inUpdating, updating);
    }
    const bool lateUpdating = active && !component._hasNoLateUpdate;
    if (component._inLateUpdating != lateUpdating) {
        SyncFrameList(_lateUpdating, component, &Component::_inLateUpdating, lateUpdating);
    }
}

// Adds or removes a component by binary search, keeping the list sorted by _order. Frame steps
// therefore run in the order components were added, however often they are switched off and on.
void Scene::SyncFrameList(std::vector<Component*>& list, Component& component, bool Component::*listed,
                          bool wanted) {
    if (component.*listed == wanted) {
        return;
    }
    component.*listed = wanted;
    const auto at =
        std::lower_bound(list.begin(), list.end(), component._order,
                         [](const Component* item, std::uint64_t order) { return item->_order < order; });
    const std::ptrdiff_t index = at - list.begin();
    // A change before or at the walk's position moves the position with it: a component that joins
    // behind it waits for the next frame, one that leaves does not make the walk skip the next.
    if (wanted) {
        list.insert(at, &component);
        if (&list == _walking && index <= _walkIndex) {
            // With the walk at index 4 and an insertion at 2, the component being stepped moves to
            // 5. Without this shift the loop would visit it a second time.
            ++_walkIndex;
        }
    } else if (at != list.end() && *at == &component) {
        list.erase(at);
        if (&list == _walking && index <= _walkIndex) {
            // When the component at index 4 removes itself, its successor slides into 4; stepping
            // back to 3 lets the loop's increment land on it. Removal at index 0 takes the
            // position to -1 for a moment.
            --_walkIndex;
        }
    }
}

template <bool Late>
void Scene::RunFrameStep() {
    std::vector<Component*>& list = Late ? _lateUpdating : _updating;
    const char* const stepName = Late ? "OnLateUpdate" : "OnUpdate";
    // Components created during this pass are not started, so they are not updated before their
    // start; whatever is activated ahead of the walk takes its step in this pass. The guard sits in
    // the loop itself: a throwing step logs and the walk goes on.
    bool found = false;
    // Tells SyncFrameList which list is being walked, so that changes to the other list leave the
    // position alone.
    _walking = &list;
    for (_walkIndex = 0; _walkIndex < static_cast<std::ptrdiff_t>(list.size()); ++_walkIndex) {
        Component* component = list[static_cast<std::size_t>(_walkIndex)];
        if (!component->_started || !component->_active || component->_destroyPending) {
            continue;
        }
        try {
            if constexpr (Late) {
                component->OnLateUpdate();
            } else {
                component->OnUpdate();
            }
        } catch (const std::exception& error) {
            Log::Error(std::string(stepName) + " of '" + component->GetGameObject().Name() +
                       "' failed: " + error.what());
        } catch (...) {
            Log::Error(std::string(stepName) + " of '" + component->GetGameObject().Name() + "' failed");
        }
        // The flag is read after the step has run. Removal waits until the walk is over, and from
        // then on SetActiveFlag no longer lists the component.
        found = found || (Late ? component->_hasNoLateUpdate : component->_hasNoUpdate);
    }
    _walking = nullptr;
    if (found) {
        std::erase_if(list, [](Component* component) {
            bool& hasNone = Late ? component->_hasNoLateUpdate : component->_hasNoUpdate;
            bool& listed = Late ? component->_inLateUpdating : component->_inUpdating;
            if (hasNone) {
                // Cleared along with the removal, since SetActiveFlag trusts this flag to say
                // whether the component is in the list.
                listed = false;
                return true;
            }
            return false;
        });
    }
}

void Scene::RunUpdate() {
    RunFrameStep<false>();
}

void Scene::RunLateUpdate() {
    RunFrameStep<true>();
}

void Scene::Destroy(GameObject* object) {
    if (object == nullptr || !object->IsAlive() || object->_destroyed || object->_destroyPending) {
        return;
    }
    // The marks take effect at once, while the closing steps wait for RunDestroys. A second call
    // in between returns early and queues nothing.
    MarkDestroyPending(*object);
    _destroyQueue.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (component == nullptr || !component->IsAlive() || component->_destroyed ||
        component->_destroyPending) {
        return;
    }
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("The Transform of '" + component->GetGameObject().Name() +
                   "' goes with its object; destroy the object instead");
        return;
    }
    component->_destroyPending = true;
    _destroyQueue.emplace_back(component);
}

// Sets flags and runs no steps. A marked component gets no more OnStart, OnUpdate or OnLateUpdate,
// though it stays in the lists.
void Scene::MarkDestroyPending(GameObject& object) {
    object._destroyPending = true;
    for (auto& component : object._components) {
        component->_destroyPending = true;
    }
    for (Transform* child : object.GetTransform()._children) {
        MarkDestroyPending(child->GetGameObject());
    }
}

void Scene::RunDestroys() {
    DestroyQueued();
}

void Scene::DestroyQueued() {
    while (!_destroyQueue.empty()) {
        // Swapping lets steps queue further destroys without disturbing the batch being read. The
        // outer loop picks those up in the same call, so it ends when a round queues nothing new.
        _destroyBatch.swap(_destroyQueue);
        for (std::size_t i = 0; i < _destroyBatch.size(); ++i) {
            Object* target = _destroyBatch[i].Get();
            if (target == nullptr) {
                continue;  // went with a parent destroyed earlier in the batch
            }
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target); component != nullptr) {
                if (!component->_destroyed) {
                    if (component->_active) {
                        SetActiveFlag(*component, false);
                        SafeStep(*component, &Component::OnDisable, "OnDisable");
                    }
                    // Routines are stopped before OnDestroy, so none outlives its component's
                    // cleanup, and once more afterwards because OnDestroy itself may start one.
                    _engine.GetRoutines().StopAll(*component);
                    if (component->_created) {
                        SafeStep(*component, &Component::OnDestroy, "OnDestroy");
                    }
                    _engine.GetRoutines().StopAll(*component);
                    // Marked after the steps, so references to the component still read as live
                    // during its own OnDestroy.
                    component->_destroyed = true;
                    component->MarkDestroyed();
                    // The object itself lives on, so Compact has to be told to remove the dead
                    // component from that object's own list.
                    _strippedObjects.push_back(&component->GetGameObject());
                    ++_deadCount;
                    _needsCompact = true;
                }
            }
        }
        _destroyBatch.clear();
    }
    Compact(false);
}

// Disables a whole tree while none of it is destroyed yet, so an OnDisable step can still reach
// its parents, children and sibling components.
void Scene::DisableTree(GameObject& object) {
    // Cleared first: components or children added by the steps below then find an inactive object
    // and are not enabled.
    object._activeInHierarchy = false;
    for (std::size_t i = 1; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._active) {
            SetActiveFlag(component, false);
            SafeStep(component, &Component::OnDisable, "OnDisable");
        }
        _engine.GetRoutines().StopAll(component);
    }
    const auto& children = object.GetTransform()._children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        DisableTree(children[i]->GetGameObject());
    }
}

void Scene::DestroyTree(GameObject& object) {
    // Set before the steps, so CreateGameObject puts an object made under this one during
    // OnDestroy among the roots instead.
    object._destroyed = true;
    object._destroyPending = true;
    object._activeInHierarchy = false;
    // Starts at 1 because index 0 is the Transform. It is marked last, below, so the OnDestroy
    // steps can still use it.
    for (std::size_t i = 1; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._destroyed) {
            continue;
        }
        component._destroyPending = true;
        if (component._active) {  // added after the tree was disabled
            SetActiveFlag(component, false);
            SafeStep(component, &Component::OnDisable, "OnDisable");
        }
        _engine.GetRoutines().StopAll(component);
        if (component._created) {
            SafeStep(component, &Component::OnDestroy, "OnDestroy");
        }
        _engine.GetRoutines().StopAll(component);
        component._destroyed = true;
        component.MarkDestroyed();
        ++_deadCount;
    }
    // Children are read live, so any added during the steps above go too.
    const auto& children = object.GetTransform()._children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->GetGameObject()._destroyed) {
            DestroyTree(children[i]->GetGameObject());
        }
    }
    Transform& transform = object.GetTransform();
    transform._destroyed = true;
    transform.MarkDestroyed();
    object.MarkDestroyed();
    ++_deadCount;
}

void Scene::DestroyNow(GameObject& root) {
    if (root._destroyed) {
        return;
    }
    MarkDestroyPending(root);
    // OnDisable for the whole tree first, parents before children, then OnDestroy in the same order.
    DisableTree(root);
    DestroyTree(root);
    // Just the top of the tree is unlinked; the objects below keep their links to each other and
    // are freed by Compact.
    std::erase(root.GetTransform().Siblings(), &root.GetTransform());
    root.GetTransform()._parent = nullptr;
    root.GetTransform().MarkWorldDirty();
    _needsCompact = true;
}

void Scene::Compact(bool force) {
    // This stays set when the pass is put off below, so later calls weigh the dead again even if
    // nothing more died.
    if (!_needsCompact) {
        return;
    }
    // The dead wait (their Refs already read as none, every walk skips them) until they are an
    // eighth of the scene: a pass then costs a constant per death, not the whole scene per frame.
    if (!force && _deadCount * 8 < _components.size() + _objects.size()) {
        // With 800 components and objects in total, 99 dead give 792 and the pass waits; the 100th
        // gives 800 and it runs.
        return;
    }
    _needsCompact = false;
    _deadCount = 0;
    // Every list lets go of the dead before their memory is freed.
    std::erase_if(_components, [](const Component* component) { return component->_destroyed; });
    std::erase_if(_updating, [](const Component* component) { return component->_destroyed; });
    std::erase_if(_lateUpdating, [](const Component* component) { return component->_destroyed; });
    std::erase_if(_startQueue, [](const Component* component) { return component->_destroyed; });
    std::erase_if(_pendingCreate, [](const Component* component) { return component->_destroyed; });
    std::erase_if(_roots, [](const Transform* root) { return root->GetGameObject()._destroyed; });
    // Objects that lost single components are swept one by one; those destroyed as a whole are
    // skipped, as they go with their components at the end.
    for (GameObject* object : _strippedObjects) {
        if (!object->_destroyed) {
            Transform& transform = object->GetTransform();
            // This pointer has to be dropped before the component it points to is erased on the
            // way out of this block.
            if (transform._rect != nullptr && transform._rect->_destroyed) {
                transform._rect = nullptr;
            }
            std::erase_if(object->_components, [](const auto& component) { return component->_destroyed; });
        }
    }
    _strippedObjects.clear();
    // Has to come last, because the sweeps above still read flags through pointers to these
    // objects and their components.
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& object) { return object->_destroyed; });
}

void Scene::DestroyNonPersistent() {
    DestroyQueued();
    // A copy, because DestroyNow takes entries out of _roots. Objects destroyed earlier in the
    // loop can still be read, as their memory stays until Compact.
    const std::vector<Transform*> roots = _roots;
    for (Transform* root : roots) {
        GameObject& object = root->GetGameObject();
        if (!object._destroyed && !object._persistent) {
            DestroyNow(object);
        }
    }
    DestroyQueued();
    // Forced, so the memory is released now even when the dead are less than an eighth of the
    // scene.
    Compact(true);
}

void Scene::DestroyAll() {
    // OnDestroy may create objects; a few passes clear those too.
    for (int pass = 0; pass < 8 && (!_roots.empty() || !_destroyQueue.empty()); ++pass) {
        // The pass limit keeps an OnDestroy that creates a new object each time from holding up
        // shutdown forever. Persistent objects are destroyed here like the others.
        DestroyQueued();
        const std::vector<Transform*> roots = _roots;
        for (Transform* root : roots) {
            DestroyNow(root->GetGameObject());
        }
        DestroyQueued();
        Compact(true);
    }
    if (!_roots.empty()) {
        Log::Error("Objects kept being created while the scene shut down; " + std::to_string(_roots.size()) +
                   " left undestroyed");
    }
}

// Runs two passes from the given index on, so that the installers have made their bindings before
// the first OnInject looks for them. With 40 components present earlier and 50 now, passing 40
// covers indices 40 to 49.
void Scene::Inject(Container& container, std::size_t firstComponent) {
    // Fixed up front: components added by the steps below are left out of both passes.
    const std::size_t count = _components.size();
    for (std::size_t i = firstComponent; i < count; ++i) {
        Component* component = _components[i];
        if (auto* installer = dynamic_cast<IInstaller*>(component);
            installer != nullptr && !component->_destroyed) {
            Guarded(*component, "InstallBindings", [&] { installer->InstallBindings(container); });
        }
    }
    // The list may have become shorter during the steps, hence the second bound.
    for (std::size_t i = firstComponent; i < count && i < _components.size(); ++i) {
        Component* component = _components[i];
        if (!component->_destroyed) {
            Guarded(*component, "OnInject", [&] { component->OnInject(container); });
        }
    }
}

// A linear search in creation order: among objects of the same name the oldest active one is
// returned, and inactive ones are not found.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object && !object->_destroyed && object->_activeInHierarchy && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

std::size_t Scene::ObjectCount() const {
    // The dead may stay in the list until Compact removes them, so its size can exceed the number
    // of live objects.
    return static_cast<std::size_t>(std::count_if(
        _objects.begin(), _objects.end(), [](const auto& object) { return object && !object->_destroyed; }));
}

std::size_t Scene::ComponentCount() const {
    return static_cast<std::size_t>(
        std::count_if(_components.begin(), _components.end(),
                      [](const Component* component) { return !component->_destroyed; }));
}

}  // namespace engine
