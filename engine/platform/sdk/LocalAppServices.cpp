/*
 * Answers the dependency check with Available, on the caller's thread in order mode and on a new
 * thread otherwise; the destructor joins those threads, so it waits for their callbacks.
 */
#include "engine/platform/sdk/LocalAppServices.h"

#include <utility>

namespace engine {

LocalAppServices::LocalAppServices(Threading threading)
    : _app(std::make_shared<const AppServicesApp>(AppServicesApp{"[DEFAULT]"})), _threading(threading) {}

LocalAppServices::~LocalAppServices() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        workers = std::move(_workers);
    }
    // A std::thread destroyed while still joinable ends the program, so each one is joined before
    // the vector goes.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void LocalAppServices::CheckAndFixDependenciesAsync(std::function<void(int status)> done) {
    if (_threading == Threading::InOrder) {
        if (done) {
            done(Available);
        }
        return;
    }
    std::lock_guard lock(_mutex);
    _workers.emplace_back([done = std::move(done)] {
        if (done) {
            done(Available);
        }
    });
}

}  // namespace engine
