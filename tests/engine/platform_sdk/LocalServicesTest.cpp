#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/sdk/LocalAppServices.h"
#include "engine/platform/sdk/LocalAttribution.h"

namespace {

TEST(LocalAppServicesTest, CheckFinishesOnAnotherThreadAsAvailable) {
    // Declared before the services, so it outlives them and a callback still inside set_value has
    // a valid promise.
    std::promise<std::pair<int, std::thread::id>> result;
    engine::LocalAppServices services;
    services.CheckAndFixDependenciesAsync([&](int status) {
        result.set_value({status, std::this_thread::get_id()});
    });
    const auto [status, thread] = result.get_future().get();
    EXPECT_EQ(status, engine::IAppServices::Available);
    EXPECT_NE(thread, std::this_thread::get_id());
    ASSERT_NE(services.DefaultApp(), nullptr);
}

TEST(LocalAppServicesTest, InOrderTheCheckFinishesBeforeItReturnsOnTheCallersThread) {
    engine::LocalAppServices services(engine::LocalAppServices::Threading::InOrder);
    int status = -1;
    std::thread::id thread;
    services.CheckAndFixDependenciesAsync([&](int result) {
        status = result;
        thread = std::this_thread::get_id();
    });
    EXPECT_EQ(status, engine::IAppServices::Available);
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(LocalAppServicesTest, ShutdownWaitsForRunningChecks) {
    // Lives outside the inner scope: the services' destructor at its closing brace has to let all
    // three callbacks finish before the count is read.
    std::atomic<int> finished{0};
    {
        engine::LocalAppServices services;
        for (int i = 0; i < 3; ++i) {
            services.CheckAndFixDependenciesAsync([&](int) { ++finished; });
        }
    }
    EXPECT_EQ(finished.load(), 3);
}

TEST(LocalAttributionTest, KeyIsCheckedAndNeverLogged) {
    struct Case {
        const char* key;
        bool wellFormed;
    };
    // The accepted key has 26 capitals and 6 digits, 32 characters; the others miss by case,
    // length or a character.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},   {"", false},
        {"abcdefghijklmnopqrstuvwxyz012345", false},  {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", false}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::CapturingLogSink log;
        engine::LocalAttribution attribution;
        EXPECT_EQ(engine::LocalAttribution::IsWellFormedKey(c.key), c.wellFormed);
        attribution.Connect(c.key);
        // The second call shows that each good connect counts, while a malformed key is warned
        // about once only.
        attribution.Connect(c.key);
        EXPECT_EQ(attribution.ConnectCount(), c.wellFormed ? 2 : 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.wellFormed ? 0 : 1);
        for (const auto& record : log.Records()) {
            // An empty search text is found at position 0 of any message, so the check would mean
            // nothing for it.
            if (*c.key != '\0') {
                EXPECT_EQ(record.message.find(c.key), std::string::npos) << record.message;
            }
        }
    }
}

}  // namespace
