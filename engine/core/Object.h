#pragma once
// The base of everything that lives in a scene: an identity plus the liveness token that Ref<T> watches.

#include <cstdint>
#include <memory>

namespace engine {

class GameObject;
class Object;

// Gives an object, its components and everything below it a new identity, for a pooled copy that is
// handed out again: every Ref taken before reads as none, as after a destroy, while the objects live
// on. Refs taken afterwards track them again. An object waiting for its destroy is refused (logged).
void RetireIdentity(GameObject& root);

// Shared between an object and every Ref to it; `object` turns null when the object is destroyed, and
// `generation` moves on when the object is taken up again as a new one (a pooled copy handed out
// again), so every Ref taken before reads as none, as it would after a destroy.
struct LifeToken {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A retired identity's successor gets a new id, as a fresh object would.
    std::uint64_t InstanceId() const { return _instanceId; }
    // False once the object was destroyed; its Refs then read as none.
    bool IsAlive() const { return _token->object != nullptr; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

protected:
    friend class Scene;
    friend void RetireIdentity(GameObject& root);

    Object();
    // Every Ref to this object reads as none from now on (the memory may be freed a little later).
    void MarkDestroyed() { _token->object = nullptr; }
    // Every Ref to this object reads as none from now on, while the object itself lives on under a new
    // identity: Refs taken afterwards track it again. Costs no allocation.
    void RetireIdentity();

private:
    std::shared_ptr<LifeToken> _token;
    std::uint64_t _instanceId;
};

}  // namespace engine
