#pragma once
// The base of everything that lives in a scene: an identity plus the liveness token that Ref<T> watches.

#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared between an object and every Ref to it; `object` turns null when the object is destroyed.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t InstanceId() const { return _instanceId; }
    // False once the object was destroyed; its Refs then read as none.
    bool IsAlive() const { return _token->object != nullptr; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

protected:
    friend class Scene;

    Object();
    // Every Ref to this object reads as none from now on (the memory may be freed a little later).
    void MarkDestroyed() { _token->object = nullptr; }

private:
    std::shared_ptr<LifeToken> _token;
    std::uint64_t _instanceId;
};

}  // namespace engine
