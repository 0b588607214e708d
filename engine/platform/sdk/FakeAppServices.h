#pragma once
// App services for tests: the test finishes the dependency check, from any thread it likes.

#include <functional>
#include <memory>
#include <utility>

#include "engine/platform/sdk/IAppServices.h"

namespace engine {

class FakeAppServices final : public IAppServices {
public:
    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override {
        ++checkCount;
        _done = std::move(done);
    }
    std::shared_ptr<const AppServicesApp> DefaultApp() const override { return app; }

    // Runs the continuation with the status (once).
    void Finish(int status) {
        if (auto done = std::exchange(_done, nullptr)) {
            done(status);
        }
    }
    bool IsCheckPending() const { return static_cast<bool>(_done); }

    int checkCount = 0;
    std::shared_ptr<const AppServicesApp> app = std::make_shared<AppServicesApp>(AppServicesApp{"[DEFAULT]"});

private:
    std::function<void(int)> _done;
};

}  // namespace engine
