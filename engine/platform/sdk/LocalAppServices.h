#pragma once
// App services on a machine without them: the dependency check finishes on a worker thread, available.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/sdk/IAppServices.h"

namespace engine {

class LocalAppServices final : public IAppServices {
public:
    LocalAppServices();
    // Waits for every check still running.
    ~LocalAppServices() override;
    LocalAppServices(const LocalAppServices&) = delete;
    LocalAppServices& operator=(const LocalAppServices&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override;
    std::shared_ptr<const AppServicesApp> DefaultApp() const override { return _app; }

private:
    const std::shared_ptr<const AppServicesApp> _app;
    std::mutex _mutex;
    std::vector<std::thread> _workers;
};

}  // namespace engine
