#pragma once
// A named object in the scene: an active flag, a Transform, owned components, children through the Transform.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Deactivating runs OnDisable on every active component below and stops their routines.
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // A persistent root survives scene loads, with all its children; the flag means nothing on a child.
    bool IsPersistent() const { return _persistent; }
    void SetPersistent(bool persistent) { _persistent = persistent; }
    bool IsDestroyPending() const { return _destroyPending; }

    // Creates the component. Outside a scene or prefab build its OnCreate (and OnEnable when active)
    // runs before this returns; inside one they run when the build ends. OnStart comes before its
    // first OnUpdate.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && !component->_destroyed) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found, false);
        return found;
    }
    // Searches this object first, then its children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* found = GetComponent<T>(); found != nullptr) {
            return found;
        }
        for (Transform* child : _transform->Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive);
                found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, true, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* at = _transform; at != nullptr; at = at->Parent()) {
            if (T* found = at->GetGameObject().GetComponent<T>(); found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }
    // Visits the components in the order they were added, the Transform first, without gathering
    // them; components the visit adds are visited too.
    template <class F>
    void ForEachComponent(F&& visit) const {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (!_components[i]->_destroyed) {
                visit(*_components[i]);
            }
        }
    }
    // As GetComponentsInChildren, visiting each match instead of gathering them.
    template <class T, class F>
    void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        ForEachComponent([&visit](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component); match != nullptr) {
                visit(*match);
            }
        });
        for (std::size_t i = 0; i < _transform->Children().size(); ++i) {
            _transform->Children()[i]->GetGameObject().ForEachComponentInChildren<T>(visit, includeInactive);
        }
    }
    // Components in the order they were added; the Transform is the first.
    std::vector<Component*> Components() const;

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectComponents(std::vector<T*>& found, bool children, bool includeInactive = true) const {
        if (children && !includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->_destroyed) {
                found.push_back(match);
            }
        }
        if (!children) {
            return;
        }
        for (Transform* child : _transform->Children()) {
            child->GetGameObject().CollectComponents(found, true, includeInactive);
        }
    }

    Scene* _scene;
    std::string _name;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _persistent = false;
    bool _destroyPending = false;
    bool _destroyed = false;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
