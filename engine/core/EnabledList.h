#pragma once
// The enabled components of one kind in creation order, kept by the components themselves as they
// are enabled and disabled, so a frame can find them (the main camera, the canvases) without
// searching the scene. Lives as an engine service, one per kind.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

template <class T>
class EnabledList {
public:
    // The engine's list of T, made on first use.
    static EnabledList& Of(Engine& engine) {
        if (auto* list = engine.GetService<EnabledList>(); list != nullptr) {
            return *list;
        }
        return engine.AddService(std::make_unique<EnabledList>());
    }
    // The list when one was made, else none (nothing of the kind was ever enabled).
    static const EnabledList* Find(const Engine& engine) { return engine.GetService<EnabledList>(); }

    void Add(T* component) {
        // Instance ids grow with creation, so this keeps creation order whatever the order of enabling.
        auto at = std::upper_bound(_items.begin(), _items.end(), component,
                                   [](const T* a, const T* b) { return a->InstanceId() < b->InstanceId(); });
        if (at == _items.begin() || *(at - 1) != component) {
            _items.insert(at, component);
        }
    }
    void Remove(T* component) { std::erase(_items, component); }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace engine
