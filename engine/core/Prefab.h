#pragma once
// A template object: a name plus a build function that fills a fresh root (components, children).
// Instantiating runs the build again each time; nothing is copied.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;

struct Prefab {
    Prefab() = default;
    Prefab(std::string name, std::function<void(GameObject& root)> build)
        : name(std::move(name)), build(std::move(build)) {}

    explicit operator bool() const { return static_cast<bool>(build); }

    std::string name;
    std::function<void(GameObject& root)> build;
};

}  // namespace engine
