#pragma once
// The app-services SDK: an asynchronous dependency check, then its default app object.

#include <functional>
#include <memory>
#include <string>

namespace engine {

// What the SDK hands out once its dependencies are in place.
struct AppServicesApp {
    std::string name;
};

class IAppServices {
public:
    // The status of a dependency check that found everything in place.
    static constexpr int Available = 0;

    virtual ~IAppServices() = default;
    // Checks and fixes the SDK's dependencies. `done` gets the status and may run on another thread,
    // possibly after the caller is gone: it must only touch what it owns.
    virtual void CheckAndFixDependenciesAsync(std::function<void(int status)> done) = 0;
    // Safe to call from any thread.
    virtual std::shared_ptr<const AppServicesApp> DefaultApp() const = 0;
};

}  // namespace engine
