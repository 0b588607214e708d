/*
 * Runs the bootstrap component in a small scene and checks what it starts, when it hands over to
 * "Main", and how it treats events that arrive late. The dependency check stays pending until a
 * test calls Finish on the fake, here from a second thread, and pause and resume are sent through
 * the engine. Most of the cases depend on whether the bootstrap scene is still alive at that
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/services/SDKInitialization.h"
#include "tests/game/services/SdkFixture.h"

namespace {

using game::SDKInitialization;

class SDKInitializationTest : public game_services_test::SdkFixture {
protected:
    // The bootstrap scene; with `withMain` a stand-in for the game scene it hands over to, otherwise
    // the load finds nothing and the bootstrap scene stays.
    void Boot(bool withMain) {
        if (withMain) {
            engine.GetSceneManager().RegisterScene("Main", [this](engine::Scene& scene) {
                scene.CreateGameObject("Level");
                ++mainLoads;
            });
        }
        LoadScene("Boot", [this](engine::Scene& scene) {
            sdk = scene.CreateGameObject("SDK")->AddComponent<SDKInitialization>();
        });
    }

    // Points into the bootstrap scene, so it must not be used once "Main" has replaced that scene.
    // The tests that call Boot(true) never read it.
    SDKInitialization* sdk = nullptr;
    int mainLoads = 0;
};

TEST_F(SDKInitializationTest, StartsTheServicesAndLoadsMainWithoutWaiting) {
    Boot(true);  // the bootstrap scene starts in the frame it loads
    EXPECT_EQ(analytics->initializeCount, 1);
    EXPECT_EQ(mainLoads, 0);
    Step();  // "Main" loads at the end of the next frame
    EXPECT_EQ(analytics->initializeCount, 1);
    EXPECT_EQ(appServices->checkCount, 1);
    EXPECT_TRUE(appServices->IsCheckPending());
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(engine.GetSceneManager().ActiveSceneName(), "Main");

    // The check finishes on another thread after the bootstrap scene is gone.
    engine::CapturingLogSink log;
    std::thread late([this] { appServices->Finish(engine::IAppServices::Available); });
    // Joining first means Finish has returned before the next frame runs, so the outcome does not
    // depend on thread timing.
    late.join();
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SDKInitializationTest, DependencyCheckKeepsTheAppOrLogsTheStatus) {
    struct Case {
        int status;
        bool keepsApp;
        int errors;
    };
    // Each case boots a new scene and component with its own log sink, so the error count covers
    // that case alone. Status 2 must leave no app and log one error with the text "dependencies:
    // 2".
    for (const Case& c : {Case{engine::IAppServices::Available, true, 0}, Case{2, false, 1}}) {
        SCOPED_TRACE(c.status);
        engine::CapturingLogSink log;
        Boot(false);
        Step();
        ASSERT_NE(sdk, nullptr);
        EXPECT_EQ(sdk->App(), nullptr);
        std::thread worker([&] { appServices->Finish(c.status); });
        worker.join();
        // Read with no frame stepped after the join, so the app has to be in place by the time
        // Finish returns.
        EXPECT_EQ(sdk->App() != nullptr, c.keepsApp);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "dependencies: " + std::to_string(c.status)), c.errors);
    }
}

TEST_F(SDKInitializationTest, ResumeConnectsAttributionWithTheBuildKey) {
    engine::CapturingLogSink log;
    Boot(false);
    Step();
    engine.NotifyPause(true);
    EXPECT_EQ(attribution->connectCount, 0);
    engine.NotifyPause(false);
    EXPECT_EQ(attribution->connectCount, 1);
    EXPECT_EQ(attribution->lastKey, SDKInitialization::AttributionKey);
    // Searching for an empty string matches at position 0 of any message, so the check that the
    // key stays out of the log is only meaningful for a key with text in it.
    if (!SDKInitialization::AttributionKey.empty()) {
        for (const auto& record : log.Records()) {
            EXPECT_EQ(record.message.find(SDKInitialization::AttributionKey), std::string::npos);
        }
    }
}

TEST_F(SDKInitializationTest, ResumeAfterTheBootstrapSceneIsGoneDoesNothing) {
    Boot(true);
    Step(2);
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    EXPECT_EQ(attribution->connectCount, 0);
}

}  // namespace
