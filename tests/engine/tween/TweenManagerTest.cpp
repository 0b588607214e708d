/*
 * Drives the tween manager through the fixture's headless engine and checks targets, handles and
 * callbacks after a known number of frames. A test starts tweens, chains settings onto the
 * returned handle, then steps time with Frames or Seconds, and apart from a kill with complete no
 * value moves until such a step. Since 1/16 s is exact in binary, frame times add up without drift
 * and the frame on which a tween ends can be worked out by hand. End values are mostly compared
 * exactly, in-between values with a tolerance. Each test has its own engine, so settings such as
 * time scale and reduced motion do not carry over.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine::testing {
namespace {

// A 0.25 s tween spans four frames, so the linear scale from 1 to 2 gains 0.25 a frame. The fourth
// frame must both land on 2 and release the tween.
TEST_F(TweenTest, RunsFromTheNextTweensPhaseAndCountsThatFrame) {
    Transform& t = NewTransform();
    TweenHandle handle = tweens.Scale(t, 2.0f, 0.25f).SetEase(Ease::Linear);
    EXPECT_TRUE(handle.IsActive());
    ExpectVec(glm::vec3(1.0f), t.LocalScale());  // nothing runs before the frame
    Frames(1);
    ExpectVec(glm::vec3(1.25f), t.LocalScale());
    Frames(3);
    EXPECT_EQ(glm::vec3(2.0f), t.LocalScale());
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(0, tweens.ActiveCount());
}

// Starts a shrink from its first update, the way a removal starts its shrink.
class Shrinker final : public Component {
protected:
    // The flag limits the start to the first update; without it every frame would add another
    // shrink from the current scale.
    void OnUpdate() override {
        if (!_started) {
            _started = true;
            TweenManager::Of(GetEngine()).Scale(GetTransform(), 0.0f, 0.25f).SetEase(Ease::Linear);
        }
    }

private:
    bool _started = false;
};

// Updates run before the tweens phase of the same step, so the first frame already takes a quarter
// of the shrink. If the tween waited a frame, the scale would still be 0.25 after four frames
// instead of 0.
TEST_F(TweenTest, TweenStartedInAnUpdateRunsInThatFramesTweensPhase) {
    GameObject* object = engine.GetScene().CreateGameObject("unit");
    object->AddComponent<Shrinker>();
    Frames(1);
    ExpectVec(glm::vec3(0.75f), object->GetTransform().LocalScale());
    Frames(3);  // 0.25 s of game time after the start: already at its end
    EXPECT_EQ(glm::vec3(0.0f), object->GetTransform().LocalScale());
}

// At half the duration a linear ease would give 2, so reading 3 tells the default apart from it.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform& t = NewTransform();
    tweens.LocalMove(t, {4, 0, 0}, 0.5f);
    Seconds(0.25f);
    ExpectVec({3, 0, 0}, t.LocalPosition());  // 4 * (1 - 0.5^2)
}

// Every transform tween lands exactly on its end value and calls back once.
struct EndCase {
    const char* name;
    // Returns the handle so that the loop can attach the same completion counter to every case.
    std::function<TweenHandle(TweenManager&, Transform&)> start;
    // Must be false early in the tween and true after it, so it checks that the tween takes time
    // as well as where it lands.
    std::function<bool(const Transform&)> atEnd;
};

TEST_F(TweenTest, TransformTweensLandExactlyOnTheirEnd) {
    Transform& parent = NewTransform("parent");
    // Moves the parent off the origin so that world and local positions differ: the world move to
    // (1, 2, 3) has to leave the child at local (-9, 2, 3).
    parent.SetPosition({10, 0, 0});
    const EndCase cases[] = {
        {"world move under a parent",
         [](TweenManager& m, Transform& t) {
             return m.Move(t, {1, 2, 3}, 0.5f);
         },
         [](const Transform& t) {
             return ApproximatelyEqual(t.Position(), {1, 2, 3});
         }},
        {"local move",
         [](TweenManager& m, Transform& t) {
             return m.LocalMove(t, {1, 2, 3}, 0.5f);
         },
         [](const Transform& t) { return t.LocalPosition() == glm::vec3(1, 2, 3); }},
        {"scale to zero", [](TweenManager& m, Transform& t) { return m.Scale(t, 0.0f, 0.25f); },
         [](const Transform& t) { return t.LocalScale() == glm::vec3(0); }},
        {"rotate to Euler",
         [](TweenManager& m, Transform& t) { return m.Rotate(t, glm::vec3(20, 20, 0), 0.8f); },
         [](const Transform& t) { return ApproximatelyEqual(t.Rotation(), Euler(20, 20, 0)); }},
        {"local rotate, out back",
         [](TweenManager& m, Transform& t) {
             // Out back runs past its end before it settles, so this passes only if no overshoot
             // is left at the finish.
             return m.LocalRotate(t, Euler(0, 170, 0), 0.5f).SetEase(Ease::OutBack);
         },
         [](const Transform& t) { return ApproximatelyEqual(t.LocalRotation(), Euler(0, 170, 0)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform(c.name);
        t.SetParent(&parent, false);
        int completed = 0;
        TweenHandle handle = c.start(tweens, t).OnComplete([&] { ++completed; });
        // Two frames are 0.125 s, half of the shortest case, so no case may have arrived yet.
        Frames(2);
        EXPECT_FALSE(c.atEnd(t));
        // Outlasts the longest case, 0.8 s, and the frames left over would expose a callback that
        // fires twice.
        Seconds(1.0f);
        EXPECT_TRUE(c.atEnd(t));
        EXPECT_EQ(1, completed);
        EXPECT_FALSE(handle.IsActive());
    }
}

struct PunchCase {
    const char* name;
    std::function<TweenHandle(TweenManager&, Transform&)> start;
    // Has to match the duration passed in start, because the loop uses it to decide how long to
    // wait.
    float duration;
};

TEST_F(TweenTest, PunchesShakeAndReturnToTheStartValue) {
    const PunchCase cases[] = {
        // A merge punch and a health bar punch.
        {"scale, 3 vibrations",
         [](TweenManager& m, Transform& t) {
             return m.PunchScale(t, t.LocalScale() * 1.005f, 0.25f, 3, 1.0f);
         },
         0.25f},
        {"scale, 1 vibration",
         [](TweenManager& m, Transform& t) { return m.PunchScale(t, glm::vec3(0.2f), 0.1f, 1); }, 0.1f},
        {"position, no elasticity",
         [](TweenManager& m, Transform& t) {
             return m.PunchPosition(t, {0, 1, 0}, 0.5f, 3, 0.0f);
         },
         0.5f},
        {"rotation",
         [](TweenManager& m, Transform& t) {
             return m.PunchRotation(t, {0, 30, 0}, 0.5f, 2);
         },
         0.5f},
    };
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform(c.name);
        // The start values are neither zero nor identity, so a punch that settled on a default
        // instead of on its own start would fail.
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalScale(glm::vec3(1.5f));
        t.SetLocalRotation(Euler(0, 40, 0));
        TweenHandle handle = c.start(tweens, t);
        Frames(1);
        // Each case shakes one of the three properties, so a change in any of them counts as
        // movement.
        bool moved = t.LocalPosition() != glm::vec3(1, 2, 3) || t.LocalScale() != glm::vec3(1.5f) ||
                     !ApproximatelyEqual(t.LocalRotation(), Euler(0, 40, 0));
        EXPECT_TRUE(moved);
        // The extra frame covers durations that are not whole frames: for 0.1 s, 0.1625 / 0.0625
        // rounds to 3 frames, well past the end.
        Seconds(c.duration + kFrame);
        EXPECT_FALSE(handle.IsActive());
        EXPECT_EQ(glm::vec3(1, 2, 3), t.LocalPosition());
        EXPECT_EQ(glm::vec3(1.5f), t.LocalScale());
        EXPECT_TRUE(ApproximatelyEqual(t.LocalRotation(), Euler(0, 40, 0)));
    }
}

TEST_F(TweenTest, PunchWithoutElasticityNeverSwingsBackPastTheStart) {
    Transform& t = NewTransform();
    tweens.PunchPosition(t, {0, 1, 0}, 1.0f, 4, 0.0f);
    float highest = 0.0f;
    // Sixteen frames of 1/16 s cover the whole one-second punch. The crest may fall between two of
    // them, hence the wide tolerance on the highest value.
    for (int i = 0; i < 16; ++i) {
        Frames(1);
        EXPECT_GE(t.LocalPosition().y, 0.0f);
        highest = std::max(highest, t.LocalPosition().y);
    }
    EXPECT_NEAR(1.0f, highest, 0.1f);  // the first crest reaches the punch
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    Transform& t = NewTransform();
    int completed = 0;
    TweenHandle handle = tweens.LocalMove(t, {8, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frames(2);
    // The end value and the callback arrive inside this call; the checks below run before another
    // frame.
    handle.Kill(true);
    EXPECT_EQ(glm::vec3(8, 0, 0), t.LocalPosition());
    EXPECT_EQ(1, completed);
    EXPECT_FALSE(handle.IsActive());
    handle.Kill(true);  // a second kill does nothing
    // 20 frames are 1.25 s, longer than the tween, so one that was still running would show up as
    // a second callback.
    Frames(20);
    EXPECT_EQ(1, completed);
    EXPECT_EQ(glm::vec3(8, 0, 0), t.LocalPosition());
}

// The one-second delay has not passed, so the tween has never run, yet the kill must still write 1
// over the 3. Killing by target returns how many tweens it ended.
TEST_F(TweenTest, KillWithCompleteBeforeTheFirstFrameStillLandsOnTheEnd) {
    Transform& t = NewTransform();
    t.SetLocalScale(glm::vec3(3.0f));
    tweens.Scale(t, 1.0f, 2.0f).SetDelay(1.0f);
    EXPECT_EQ(1, tweens.Kill(t, true));
    EXPECT_EQ(glm::vec3(1.0f), t.LocalScale());
}

// Linear over 16 frames, 8 units make 0.5 a frame, so four frames reach 2. A plain kill leaves
// that value and skips the callback.
TEST_F(TweenTest, KillWithoutCompleteStaysWhereItIs) {
    Transform& t = NewTransform();
    int completed = 0;
    TweenHandle handle =
        tweens.LocalMove(t, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(4);
    EXPECT_EQ(1, tweens.Kill(t));
    ExpectVec({2, 0, 0}, t.LocalPosition());
    Frames(20);
    ExpectVec({2, 0, 0}, t.LocalPosition());
    EXPECT_EQ(0, completed);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTargetOrItsObject) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    FakeImage* image = a.GetGameObject().AddComponent<FakeImage>();
    TweenHandle onA = tweens.Scale(a, 2.0f, 1.0f);
    TweenHandle fill = tweens.FillAmount(*image, 0.0f, 1.0f);
    TweenHandle onB = tweens.Scale(b, 2.0f, 1.0f);
    Frames(1);

    // Naming the component ends only its own tween, although the transform belongs to the same
    // object.
    EXPECT_EQ(1, tweens.Kill(*image));
    EXPECT_FALSE(fill.IsActive());
    EXPECT_TRUE(onA.IsActive());

    // The fill was just killed, so it is started again to give the object two tweens to count.
    tweens.FillAmount(*image, 0.0f, 1.0f);
    EXPECT_EQ(2, tweens.Kill(a.GetGameObject()));  // the object: its transform's and its image's tweens
    EXPECT_FALSE(onA.IsActive());
    EXPECT_TRUE(onB.IsActive());
}

// Each leg takes four frames and the turning value is shown once: 1.0 is followed by 0.75. With
// three legs the move ends at 1; an even count would end back at 0.
TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
    Transform& t = NewTransform();
    TweenHandle handle =
        tweens.LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f,   // out
                              0.75f, 0.5f, 0.25f, 0.0f,   // back
                              0.25f, 0.5f, 0.75f, 1.0f};  // out again, and done
    for (float x : expected) {
        Frames(1);
        EXPECT_NEAR(x, t.LocalPosition().x, 1e-5f);
    }
    EXPECT_FALSE(handle.IsActive());
}

// No loop type is given, so this also pins restart as the default. The fifth frame is the first of
// the second pass and reads 0.25, where a yoyo would read 0.75.
TEST_F(TweenTest, RestartLoopsBeginAgainFromTheStart) {
    Transform& t = NewTransform();
    tweens.LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(2);
    Frames(5);
    EXPECT_NEAR(0.25f, t.LocalPosition().x, 1e-5f);
    Frames(3);
    EXPECT_EQ(1.0f, t.LocalPosition().x);
    EXPECT_EQ(0, tweens.ActiveCount());
}

TEST_F(TweenTest, EndlessPulseRestartedWithCompleteKeepsItsSize) {
    // A pulse set up again (killed with complete, then started from the current scale) must not grow.
    Transform& t = NewTransform();
    auto pulse = [&] {
        // The kill has to come before the scale is read: completing an endless yoyo puts the scale
        // back to its start, so the new target is 1.2 again.
        tweens.Kill(t, true);
        return tweens.Scale(t, t.LocalScale() * 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    };
    TweenHandle handle = pulse();
    // Ten full legs end back at 1 and the half leg brings the scale to about 1.15. Without the
    // reset, the next pulse would aim at 1.15 * 1.2 = 1.38.
    Seconds(10.5f);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_GT(t.LocalScale().x, 1.0f);
    pulse();
    EXPECT_EQ(glm::vec3(1.0f), t.LocalScale());
    Seconds(1.0f);
    ExpectVec(glm::vec3(1.2f), t.LocalScale());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
    Transform& game = NewTransform("game");
    Transform& real = NewTransform("real");
    tweens.LocalMove(game, {1, 0, 0}, 0.5f);
    // SetUpdate(true) puts this tween on unscaled time, so it keeps running at time scale zero.
    tweens.LocalMove(real, {1, 0, 0}, 0.5f).SetUpdate(true);
    engine.GetTime().SetTimeScale(0.0f);
    // Seconds only counts frames, so it steps eight of them even though no game time passes.
    Seconds(0.5f);
    EXPECT_EQ(0.0f, game.LocalPosition().x);
    EXPECT_EQ(1.0f, real.LocalPosition().x);
    engine.GetTime().SetTimeScale(1.0f);
    Seconds(0.5f);
    EXPECT_EQ(1.0f, game.LocalPosition().x);
}

// The delay ends on the fourth frame, where the start is read as 6 and nothing moves yet. The
// remaining 4 units over eight frames give 8 at the midpoint; a start taken at creation would give
// 5.
TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    Transform& t = NewTransform();
    tweens.LocalMove(t, {10, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(3);
    t.SetLocalPosition({6, 0, 0});  // moved by someone else while the tween waits
    Frames(1);
    EXPECT_EQ(6.0f, t.LocalPosition().x);
    Frames(4);
    EXPECT_NEAR(8.0f, t.LocalPosition().x, 1e-5f);
    Frames(4);
    EXPECT_EQ(10.0f, t.LocalPosition().x);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* object = engine.GetScene().CreateGameObject("doomed");
    FakeImage* image = object->AddComponent<FakeImage>();
    int completed = 0;
    TweenHandle move = tweens.Move(object->GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    TweenHandle fill = tweens.FillAmount(*image, 0.0f, 1.0f).OnComplete([&] { ++completed; });
    Frames(2);
    engine.GetScene().Destroy(object);
    // Well past the one-second duration, so a callback that was merely postponed would be counted
    // as well.
    Frames(30);  // ASan reports any touch of the freed transform or image
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_EQ(0, completed);
    EXPECT_EQ(0, tweens.ActiveCount());
}

// The image starts full at 1, and 1.5 s is half of the 3 s drain.
TEST_F(TweenTest, FillAmountDrainsLinearly) {
    GameObject* object = engine.GetScene().CreateGameObject("bar");
    FakeImage* image = object->AddComponent<FakeImage>();
    tweens.FillAmount(*image, 0.0f, 3.0f).SetEase(Ease::Linear);
    Seconds(1.5f);
    EXPECT_NEAR(0.5f, image->FillAmount(), 1e-5f);
    Seconds(1.5f);
    EXPECT_EQ(0.0f, image->FillAmount());
}

// The first tween ends on frame two, and its callback starts, kills and starts again while the
// manager is still in its tweens phase. Only the last tween may survive: from y = 0 to 9 in two
// frames it passes 4.5, while a surviving second one would pull y towards 5.
TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Transform& t = NewTransform();
    TweenHandle second;
    TweenHandle first = tweens.LocalMove(t, {1, 0, 0}, 0.125f).OnComplete([&] {
        second = tweens.LocalMove(t, {1, 5, 0}, 0.125f).SetEase(Ease::Linear);
        tweens.Kill(t);  // the new tween has not run yet, so this kills it too
        second = tweens.LocalMove(t, {1, 9, 0}, 0.125f).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_EQ(glm::vec3(1, 0, 0), t.LocalPosition());
    EXPECT_TRUE(second.IsActive());
    Frames(1);  // the tween started in the callback runs from the next frame
    ExpectVec({1, 4.5f, 0}, t.LocalPosition());
    Frames(1);
    EXPECT_EQ(glm::vec3(1, 9, 0), t.LocalPosition());
}

TEST_F(TweenTest, OldHandlesDoNotReachAReusedSlot) {
    Transform& t = NewTransform();
    // Lasts exactly one frame, so its slot is free again before the next tween starts.
    TweenHandle old = tweens.Scale(t, 2.0f, 0.0625f);
    Frames(2);
    EXPECT_FALSE(old.IsActive());
    TweenHandle fresh = tweens.Scale(t, 3.0f, 1.0f);
    // If the old handle reached the new tween, this would complete it and fresh would no longer be
    // active.
    old.Kill(true);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    EXPECT_FALSE(TweenHandle().IsActive());
}

// Both tweens end in the same frame, the throwing one started first. The exception must neither
// leave the engine step nor keep the second callback from running.
TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOthersRunOn) {
    CapturingLogSink log;
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    bool secondRan = false;
    tweens.Scale(a, 2.0f, 0.0625f).OnComplete([] { throw std::runtime_error("boom"); });
    tweens.Scale(b, 2.0f, 0.0625f).OnComplete([&] { secondRan = true; });
    Frames(1);
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(1, log.Count(LogLevel::Error, "boom"));
}

}  // namespace
TEST_F(TweenTest, ReducedMotionEndsEveryPunchAtOnceWhereItStartedAndLeavesOtherTweensTheirTime) {
    tweens.SetReducedMotion(true);
    Transform& shaken = NewTransform("shaken");
    shaken.SetLocalScale(glm::vec3(2.0f));
    shaken.SetLocalPosition({1.0f, 2.0f, 3.0f});
    int completed = 0;
    tweens.PunchScale(shaken, glm::vec3(0.5f), 0.5f).OnComplete([&] { ++completed; });
    // An endless punch has to end at once too. It carries no callback, which is why the count
    // below is 2 and not 3.
    tweens.PunchPosition(shaken, {1.0f, 0.0f, 0.0f}, 0.5f).SetLoops(-1);
    tweens.PunchRotation(shaken, {0.0f, 0.0f, 30.0f}, 0.5f).OnComplete([&] { ++completed; });
    Transform& moved = NewTransform("moved");
    TweenHandle move = tweens.LocalMove(moved, {4.0f, 0.0f, 0.0f}, 0.5f);
    Frames(1);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(shaken.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(shaken.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    // Only the ordinary move is left; all three punches are gone after one frame.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_TRUE(move.IsActive());

    // With the setting off again, a new 0.5 s punch must outlive its first frame.
    tweens.SetReducedMotion(false);
    TweenHandle punch = tweens.PunchScale(shaken, glm::vec3(0.5f), 0.5f);
    Frames(1);
    EXPECT_TRUE(punch.IsActive());
}

// Under reduced motion a long move, scale or rotation rests where it ends (or, looping without end, where
// it keeps returning) from its first frame, and still completes when it would have: waits hang on it.
TEST_F(TweenTest, ReducedMotionRestsLongTweensAtOnceAndKeepsTheirTime) {
    struct Case {
        const char* name;
        float duration;
        // -1 loops without end; the loop below takes any positive count as a tween that completes.
        int loops;
        LoopType loopType;
        bool rests;           // shown where it rests from the first frame
        glm::vec3 restingAt;  // local position where it rests
    };
    // The limit itself counts as long. Endless loops rest although they last only 0.3 s, the same
    // duration that lets the window's opening move. A yoyo rests at its start, 0, and a restart
    // loop at its end, 4.
    const Case cases[] = {
        {"the camera's one-second move", 1.0f, 1, LoopType::Restart, true, {4.0f, 0.0f, 0.0f}},
        {"a move just at the limit",
         TweenManager::LongTweenSeconds,
         1,
         LoopType::Restart,
         true,
         {4.0f, 0.0f, 0.0f}},
        {"an endless pulse", 0.3f, -1, LoopType::Yoyo, true, {0.0f, 0.0f, 0.0f}},
        {"an endless restart loop", 0.3f, -1, LoopType::Restart, true, {4.0f, 0.0f, 0.0f}},
        {"a window's short opening", 0.3f, 1, LoopType::Restart, false, {}},
    };
    tweens.SetReducedMotion(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform(c.name);
        bool completed = false;
        TweenHandle handle =
            tweens.LocalMove(t, {4.0f, 0.0f, 0.0f}, c.duration).SetLoops(c.loops, c.loopType).OnComplete([&] {
                completed = true;
            });
        Frames(1);
        if (c.rests) {
            EXPECT_EQ(t.LocalPosition(), c.restingAt);
        } else {
            EXPECT_GT(t.LocalPosition().x, 0.0f);
            EXPECT_LT(t.LocalPosition().x, 4.0f);
        }
        if (c.loops > 0) {
            // With the frame already run this stays short of the end: for 1 s it makes 11 frames,
            // 0.6875 s, and for 0.3 s it makes 4 frames, 0.25 s. The wait after it passes the end
            // in both.
            Seconds(c.duration * 0.6f);
            EXPECT_FALSE(completed);
            EXPECT_TRUE(handle.IsActive());
            Seconds(c.duration * 0.5f);
            EXPECT_TRUE(completed);
            EXPECT_EQ(t.LocalPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
        } else {
            // By now 2.0625 s have passed, 6.875 passes of 0.3 s, so a loop that was really moving
            // would be caught away from its resting place.
            Seconds(2.0f);
            EXPECT_EQ(t.LocalPosition(), c.restingAt);
            // An endless tween never completes by itself and would run on through the later cases.
            tweens.Kill(handle);
        }
    }
    // A value tween (a fill bar) runs its course: it shows a change of state.
    Transform& bar = NewTransform("bar");
    float fill = 0.0f;
    // One second is long enough for a move to rest, yet here the value is still on its way after a
    // frame. The transform is only the target; the value is read and written through the two
    // lambdas.
    tweens.Float(
        bar, [&] { return fill; }, [&](float value) { fill = value; }, 1.0f, 1.0f);
    Frames(1);
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
}

}  // namespace engine::testing
