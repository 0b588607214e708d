/*
 * Each dependency check starts its own worker thread, which reports Available through `done`
 * unless that is empty. The mutex guards the thread list; the destructor moves the list out and
 * joins without holding the lock.
 */
#include "engine/platform/sdk/LocalAppServices.h"

#include <utility>

namespace engine {

LocalAppServices::LocalAppServices()
    : _app(std::make_shared<const AppServicesApp>(AppServicesApp{"[DEFAULT]"})) {}

LocalAppServices::~LocalAppServices() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        workers = std::move(_workers);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void LocalAppServices::CheckAndFixDependenciesAsync(std::function<void(int status)> done) {
    std::lock_guard lock(_mutex);
    _workers.emplace_back([done = std::move(done)] {
        if (done) {
            done(Available);
        }
    });
}

}  // namespace engine
