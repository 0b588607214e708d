/*
 * Checks when coroutines started on a component run, wait, end and are stopped. StartRoutine runs
 * the body up to its first wait, and each later Step resumes those whose wait is over. The Host's
 * routines leave numbers in its marks, so a test can read off how far each one got and in what
 * order. Its live count shows whether the frame of a stopped or finished routine has been
 * destroyed along with its locals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace test_core {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

// Counts live instances, so a test can see a stopped routine's frame (and its locals) being freed.
struct Tracker {
    explicit Tracker(int& live) : live(live) { ++live; }
    ~Tracker() { --live; }
    int& live;
};

class Host : public engine::Component {
public:
    std::vector<int> marks;
    int live = 0;

    // The co_return makes this a coroutine although it has no wait. It ends inside StartRoutine,
    // which then returns a handle that tests false.
    Routine Immediate() {
        marks.push_back(1);
        co_return;
    }
    // Marks 0 to count - 1, one a frame, then 100 at the end. Frames(2) marks 0 when started, 1
    // after one frame and 100 after two.
    Routine Frames(int count) {
        Tracker tracker(live);
        for (int i = 0; i < count; ++i) {
            marks.push_back(i);
            co_await NextFrame();
        }
        marks.push_back(100);
    }
    Routine Seconds(float seconds) {
        Tracker tracker(live);
        co_await WaitSeconds(seconds);
        marks.push_back(static_cast<int>(GetEngine().GetTime().FrameCount()));
    }
    Routine RealSeconds(float seconds) {
        co_await WaitRealSeconds(seconds);
        marks.push_back(static_cast<int>(GetEngine().GetTime().FrameCount()));
    }
    Routine Inner() {
        Tracker tracker(live);
        marks.push_back(10);
        co_await NextFrame();
        marks.push_back(11);
    }
    Routine Outer() {
        marks.push_back(1);
        co_await Inner();
        marks.push_back(2);
    }
    // Waits first, so the exception comes out while the engine is running the frame and not inside
    // StartRoutine.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("broken routine");
    }
};

class RoutineTest : public test_support::EngineFixture {
protected:
    // The base fixture is constructed before this initializer runs, which is why GetScene can
    // already be called here.
    Host* host = GetScene().CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    EXPECT_FALSE(host->StartRoutine(host->Immediate()));
    EXPECT_THAT(host->marks, ::testing::ElementsAre(1));

    host->marks.clear();
    RoutineHandle handle = host->StartRoutine(host->Frames(2));
    EXPECT_TRUE(handle);
    EXPECT_THAT(host->marks, ::testing::ElementsAre(0));
    Step();
    EXPECT_THAT(host->marks, ::testing::ElementsAre(0, 1));
    Step();
    EXPECT_THAT(host->marks, ::testing::ElementsAre(0, 1, 100));
    EXPECT_FALSE(engine.GetRoutines().IsRunning(handle));
    EXPECT_EQ(host->live, 0);
}

// A wait of s seconds started at t resumes on the first frame whose clock is >= t + s.
TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameAtOrPastTheDeadline) {
    struct Case {
        float step;
        float wait;
        int resumeFrame;
    };
    // The expected frame is the first n, at least 1, with n * step >= wait. For 0.2 s at 0.0625 s
    // a frame, three frames give 0.1875, too little, and the fourth gives 0.25.
    const Case cases[] = {
        {0.0625f, 0.25f, 4},    // exactly on a frame
        {0.0625f, 0.2f, 4},     // between frames: the next one
        {0.0625f, 0.0f, 1},     // no wait still waits for the next frame
        {1.0f / 60, 0.5f, 30},  // float steps land on the deadline
        {1.0f / 60, 0.1f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " wait " << c.wait);
        host->marks.clear();
        // The cases share one engine whose frame count runs on, so the expected mark is counted
        // from here.
        const auto start = static_cast<int>(engine.GetTime().FrameCount());
        host->StartRoutine(host->Seconds(c.wait));
        Step(c.resumeFrame - 1, c.step);
        EXPECT_TRUE(host->marks.empty());
        Step(1, c.step);
        EXPECT_THAT(host->marks, ::testing::ElementsAre(start + c.resumeFrame));
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    engine.GetTime().SetTimeScale(0.0f);
    host->StartRoutine(host->Seconds(0.5f));
    host->StartRoutine(host->RealSeconds(0.5f));
    // Seven frames make 0.4375 s of real time and the eighth reaches 0.5. Frames are counted even
    // while game time stands still, so the second mark is 8 + 20 + 4 = 32.
    Step(7, 0.0625f);
    EXPECT_TRUE(host->marks.empty());
    Step(1, 0.0625f);
    EXPECT_THAT(host->marks, ::testing::ElementsAre(8));
    Step(20, 0.0625f);
    EXPECT_EQ(host->marks.size(), 1u);
    // Twice as fast: 0.5 s of game time in four frames of 0.0625 s.
    engine.GetTime().SetTimeScale(2.0f);
    Step(3, 0.0625f);
    EXPECT_EQ(host->marks.size(), 1u);
    Step(1, 0.0625f);
    EXPECT_THAT(host->marks, ::testing::ElementsAre(8, 32));
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceOrOnTheFrameItHolds) {
    bool ready = true;
    // Kept in a named variable because a lambda coroutine reads its captures through the lambda
    // object, which must live until the routine ends.
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return ready; });
        host->marks.push_back(1);
        ready = false;
        co_await WaitUntil([&] { return ready; });
        host->marks.push_back(2);
    };
    host->StartRoutine(body());
    EXPECT_THAT(host->marks, ::testing::ElementsAre(1));
    Step(3);
    EXPECT_THAT(host->marks, ::testing::ElementsAre(1));
    ready = true;
    Step();
    EXPECT_THAT(host->marks, ::testing::ElementsAre(1, 2));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCaller) {
    host->StartRoutine(host->Outer());
    EXPECT_THAT(host->marks, ::testing::ElementsAre(1, 10));
    // One frame brings both 11 and 2: the caller goes on in the same frame in which the awaited
    // routine ends.
    Step();
    EXPECT_THAT(host->marks, ::testing::ElementsAre(1, 10, 11, 2));
    EXPECT_EQ(host->live, 0);
}

TEST_F(RoutineTest, StoppingFreesTheRoutineAndItsAwaitedChild) {
    RoutineHandle one = host->StartRoutine(host->Frames(100));
    RoutineHandle two = host->StartRoutine(host->Frames(100));
    host->StartRoutine(host->Outer());  // suspended inside Inner
    EXPECT_EQ(host->live, 3);

    host->StopRoutine(one);
    EXPECT_FALSE(engine.GetRoutines().IsRunning(one));
    EXPECT_TRUE(engine.GetRoutines().IsRunning(two));
    EXPECT_EQ(host->live, 2);
    host->StopRoutine(one);  // a stale handle does nothing

    host->StopAllRoutines();
    EXPECT_EQ(host->live, 0);
    EXPECT_EQ(host->RoutineCount(), 0);
    const auto marks = host->marks.size();
    Step(2);
    EXPECT_EQ(host->marks.size(), marks);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    auto* child = GetScene().CreateGameObject("child", &host->GetTransform());
    auto* childHost = child->AddComponent<Host>();
    host->StartRoutine(host->Frames(100));
    childHost->StartRoutine(childHost->Frames(100));

    host->GetGameObject().SetActive(false);
    EXPECT_EQ(host->live, 0);
    EXPECT_EQ(childHost->live, 0);
    // Nothing starts on an inactive object.
    engine::CapturingLogSink log;
    EXPECT_FALSE(host->StartRoutine(host->Frames(3)));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "host"), 1);

    host->GetGameObject().SetActive(true);
    // A long wait, so the routine is still pending when its object is destroyed.
    host->StartRoutine(host->Seconds(10.0f));
    GetScene().Destroy(&host->GetGameObject());
    Step();
    EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDeactivateItsObject) {
    RoutineHandle self;
    // The handle is captured by reference and assigned only when StartRoutine returns, so the
    // routine must wait a frame before using it. After stopping itself it still runs on to its
    // next co_await, and from there it is not resumed, so -1 is not marked.
    auto stopsItself = [&]() -> Routine {
        co_await NextFrame();
        host->StopRoutine(self);
        co_await NextFrame();
        host->marks.push_back(-1);
    };
    self = host->StartRoutine(stopsItself());
    auto hides = [&]() -> Routine {
        Tracker tracker(host->live);
        co_await NextFrame();
        host->GetGameObject().SetActive(false);
        co_await NextFrame();
        host->marks.push_back(-2);
    };
    host->StartRoutine(hides());
    Step(3);
    EXPECT_TRUE(host->marks.empty());
    EXPECT_EQ(host->live, 0);
    EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndStopped) {
    engine::CapturingLogSink log;
    RoutineHandle handle = host->StartRoutine(host->Throws());
    Step();
    EXPECT_FALSE(engine.GetRoutines().IsRunning(handle));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "broken routine"), 1);
}

TEST_F(RoutineTest, RoutinesStartedDuringTheTickWaitForTheNextFrame) {
    auto starter = [&]() -> Routine {
        co_await NextFrame();
        host->StartRoutine(host->Frames(1));  // marks 0 at once, 100 a frame later
    };
    host->StartRoutine(starter());
    // If the new routine were resumed in the same tick, 100 would already be marked after this
    // first Step.
    Step();
    EXPECT_THAT(host->marks, ::testing::ElementsAre(0));
    Step();
    EXPECT_THAT(host->marks, ::testing::ElementsAre(0, 100));
}

}  // namespace
}  // namespace test_core
