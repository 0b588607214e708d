#pragma once
// The live objects: creation, prefab instances, deferred destroys, lookups, and the lifecycle driver.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Container;
class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return _engine; }
    // The name of the scene last loaded ("" before the first load).
    const std::string& Name() const { return _name; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a fresh copy of the prefab at a world pose; its OnCreate/OnEnable steps have run when this
    // returns, its OnStart comes before its first OnUpdate.
    GameObject* Instantiate(const Prefab& prefab, glm::vec3 position = glm::vec3(0.0f),
                            glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent);

    // Destroyed at the end of the frame (OnDisable, then OnDestroy, parents before children). Until then
    // the object takes no more steps; its Refs read as none afterwards.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // The first active object with that name.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : _components) {
            if (Usable(component, includeInactive)) {
                if (T* found = dynamic_cast<T*>(component); found != nullptr) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // In creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : _components) {
            if (Usable(component, includeInactive)) {
                if (T* match = dynamic_cast<T*>(component); match != nullptr) {
                    found.push_back(match);
                }
            }
        }
        return found;
    }

    const std::vector<Transform*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const;
    // The live components. Right after a scene load (which frees every dead one) it is also where
    // the components built next begin, which Inject takes.
    std::size_t ComponentCount() const;

    // Groups object creation: OnCreate/OnEnable of every component added meanwhile wait for the end of
    // the outermost build, so a builder can set fields first. Scene loads and Instantiate use it.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& _scene;
        std::size_t _first;
    };

    // The engine's frame steps.
    void RunStartSteps();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroys();
    // Scene load: destroys every object that is not under a persistent root, at once.
    void DestroyNonPersistent();
    // Engine shutdown: destroys every object, at once.
    void DestroyAll();
    // After a scene build: the installers bind, then every component created since `firstComponent`
    // gets OnInject.
    void Inject(Container& container, std::size_t firstComponent);
    void SetName(std::string name) { _name = std::move(name); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static bool Usable(const Component* component, bool includeInactive) {
        return component != nullptr && !component->_destroyed &&
               (includeInactive || component->GetGameObject().ActiveInHierarchy());
    }

    void OnComponentAdded(Component& component);
    void Create(Component& component);
    void RefreshActive(GameObject& object, bool parentActive);
    void RefreshComponent(Component& component);
    void QueueStart(Component& component);
    void MarkDestroyPending(GameObject& object);
    void DestroyNow(GameObject& object);
    void DisableTree(GameObject& object);
    void DestroyTree(GameObject& object);
    void DestroyQueued();
    // Frees the dead once enough have piled up (or now, when forced), so that a frame with a death
    // does not walk every list of the scene.
    void Compact(bool force);
    void SafeStep(Component& component, void (Component::*step)(), const char* stepName);
    // Every change of a component's active flag goes through here, which keeps the frame lists.
    void SetActiveFlag(Component& component, bool active);
    void SyncFrameList(std::vector<Component*>& list, Component& component, bool Component::*listed,
                       bool wanted);
    // One per-frame step (OnLateUpdate when `Late`) over its list; drops the components found to
    // have none.
    template <bool Late>
    void RunFrameStep();

    Engine& _engine;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order, Transforms excluded
    // The active components that may have an OnUpdate or OnLateUpdate step, in creation order, so
    // a frame walks only what can run. A component joins on activation and leaves on deactivation;
    // the first call of an empty step takes it out for good.
    std::vector<Component*> _updating;
    std::vector<Component*> _lateUpdating;
    // The list being walked now and the position in it, which joins and leaves during the walk
    // shift so that nothing is skipped or visited twice.
    // The index is signed: when the first one leaves, the position stands before the start.
    std::vector<Component*>* _walking = nullptr;
    std::ptrdiff_t _walkIndex = 0;
    std::uint64_t _nextOrder = 0;
    std::vector<Transform*> _roots;
    std::vector<GameObject*> _strippedObjects;  // live objects that lost a component since the last compact
    std::vector<Component*> _startQueue;
    std::vector<Component*> _pendingCreate;
    // Batches whose creation steps are running, innermost last; kept so that a build takes no memory.
    std::vector<Component*> _creating;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<Ref<Object>> _destroyBatch;
    int _buildDepth = 0;
    // Objects and components destroyed but not freed yet.
    std::size_t _deadCount = 0;
    bool _needsCompact = false;
};

}  // namespace engine
