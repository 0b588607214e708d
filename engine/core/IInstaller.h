#pragma once
// A scene component that binds the scene's single instances; run after the scene build, before injection.

namespace engine {

class Container;

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
