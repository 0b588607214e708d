#pragma once
// App services on a machine without them: the dependency check finishes available, on a worker thread,
// or in order on the caller's thread where there is only one (the browser).

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/sdk/IAppServices.h"

namespace engine {

class LocalAppServices final : public IAppServices {
public:
    enum class Threading { Worker, InOrder };

    explicit LocalAppServices(Threading threading = Threading::Worker);
    // Waits for every check still running.
    ~LocalAppServices() override;
    LocalAppServices(const LocalAppServices&) = delete;
    LocalAppServices& operator=(const LocalAppServices&) = delete;

    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override;
    std::shared_ptr<const AppServicesApp> DefaultApp() const override { return _app; }

private:
    const std::shared_ptr<const AppServicesApp> _app;
    const Threading _threading;
    std::mutex _mutex;
    std::vector<std::thread> _workers;
};

}  // namespace engine
