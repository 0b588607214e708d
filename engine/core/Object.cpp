/*
 * Keeps an object's shared life token and its id in step with its life. Ids come from one atomic
 * counter starting at 1, and retiring an identity draws a fresh one. Retiring a tree covers the
 * object, its components, then its children recursively.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}  // namespace

Object::Object() : _token(std::make_shared<LifeToken>()), _instanceId(nextInstanceId++) {
    _token->object = this;
}

Object::~Object() {
    _token->object = nullptr;
}

void Object::RetireIdentity() {
    ++_token->generation;
    _instanceId = nextInstanceId++;
}

void RetireIdentity(GameObject& root) {
    // A pending child is skipped with everything below it, while its siblings are still retired.
    if (root.IsDestroyPending()) {
        // The end of the frame finds what it destroys through the old identity.
        Log::Error("'" + root.Name() + "' is being destroyed and cannot be taken up again");
        return;
    }
    static_cast<Object&>(root).RetireIdentity();
    root.ForEachComponent([](Component& component) { static_cast<Object&>(component).RetireIdentity(); });
    for (Transform* child : root.GetTransform().Children()) {
        RetireIdentity(child->GetGameObject());
    }
}

}  // namespace engine
