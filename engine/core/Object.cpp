#include "engine/core/Object.h"

#include <atomic>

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

}  // namespace engine
