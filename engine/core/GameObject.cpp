/*
 * Builds an object around its Transform and passes activation changes and added components on to
 * the scene for the follow-up work.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    // Wired by hand instead of through Attach, so the scene gets no OnComponentAdded for it; it is
    // marked created at once and comes first in the list.
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_created = true;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const {
    return _scene->GetEngine();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    if (_destroyed) {
        return;
    }
    // A root is treated as if its parent were active; under an inactive parent the scene is told
    // false whatever the new flag.
    const Transform* parent = _transform->Parent();
    _scene->RefreshActive(*this, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    // Taken before the move, which leaves the pointer null.
    Component& added = *component;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(added);
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> all;
    for (const auto& component : _components) {
        if (!component->_destroyed) {
            all.push_back(component.get());
        }
    }
    return all;
}

}  // namespace engine
