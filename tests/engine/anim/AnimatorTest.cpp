/*
 * Runs an Animator through engine frames and checks the states it enters, the events it sends and
 * the poses it writes to a part. The controllers and clips are JSON texts parsed into animation
 * libraries, a shared one in the fixture and smaller ones inside single tests. A test sets
 * parameters, advances frames with Step and then reads the state, the event log or the part's
 * transform. The frame counts assume the default step of 1/60 s, and the frame in which a state is
 * entered already counts towards its time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationLoader.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;

// A small controller: "rest" waits on every kind of condition; "fire" is re-entered from any state.
constexpr const char* kData = R"({
  "skeletons": [{"name": "Arm", "bones": [{"name": "arm", "parts": ["missing", "armPart"], "pivot": [0, 1, 0]}]}],
  "clips": [
    {"name": "Rest", "length": 1.0, "loop": true},
    {"name": "Raise", "length": 1.0, "tracks": {"arm": {"rotation": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}}},
    {"name": "Lift", "length": 1.0, "tracks": {"arm": {"position": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}}},
    {"name": "Tick", "length": 0.05, "loop": true, "events": [{"name": "tick", "time": 0.02}]},
    {"name": "Shot", "length": 0.5, "events": [{"name": "start", "time": 0}, {"name": "shot", "normalizedTime": 0.6}]}
  ],
  "controllers": [{
    "name": "Test",
    "parameters": [
      {"name": "flag", "type": "bool"}, {"name": "go", "type": "trigger"}, {"name": "fire", "type": "trigger"},
      {"name": "level", "type": "float", "default": 0.5}, {"name": "rate", "type": "float", "default": 1}
    ],
    "defaultState": "rest",
    "states": [
      {"name": "rest", "clip": "Rest"}, {"name": "raised", "clip": "Raise"}, {"name": "high", "clip": "Rest"},
      {"name": "low", "clip": "Rest"}, {"name": "triggered", "clip": "Rest"},
      {"name": "ticking", "clip": "Tick"}, {"name": "fire", "clip": "Shot", "speedParameter": "rate"}
    ],
    "transitions": [
      {"from": "*", "to": "fire", "conditions": [{"parameter": "fire"}], "canTransitionToSelf": true,
       "except": ["ticking"]},
      {"from": "rest", "to": "raised", "conditions": [{"parameter": "flag", "equals": true}]},
      {"from": "rest", "to": "triggered", "conditions": [{"parameter": "go"}]},
      {"from": "rest", "to": "high", "conditions": [{"parameter": "level", "greater": 0.8}]},
      {"from": "rest", "to": "low", "conditions": [{"parameter": "level", "less": 0.2}]},
      {"from": "triggered", "to": "rest", "conditions": [{"parameter": "go"}]},
      {"from": "raised", "to": "rest", "exitTime": 0.5, "conditions": [{"parameter": "flag", "equals": false}]},
      {"from": "fire", "to": "rest", "exitTime": 1.0}
    ]
  }],
  "overrideSets": [{"name": "Lifted", "controller": "Test", "clips": {"Raise": "Lift"}}]
})";

// Builds a model with one child part and an animator that starts in "rest" of the "Test"
// controller. Tests that need other clips swap the controller, and drop the avatar when their
// tracks name the part directly.
class AnimatorTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        auto result = engine::ParseAnimationLibrary({{"test.json", kData}});
        ASSERT_TRUE(result.Ok()) << result.error;
        library = std::move(result.library);
        model = GetScene().CreateGameObject("model");
        // The bone "arm" lists the parts "missing" and "armPart". Only the second exists here, so
        // the binding has to get past a name the model lacks.
        arm = GetScene().CreateGameObject("armPart", &model->GetTransform());
        // A rest position away from the origin shows whether poses are added to the rest pose or
        // replace it.
        arm->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        animator = model->AddComponent<Animator>();
        animator->SetAvatar(library->FindSkeleton("Arm"));
        animator->SetController(library->FindController("Test"));
        // Each event is logged as its name and the frame it came in, such as "tick@12".
        subscription = animator->OnEvent().Subscribe([this](const engine::AnimationEvent& event) {
            events.push_back(event.name + "@" + std::to_string(engine.GetTime().FrameCount()));
        });
    }

    // The "@" is part of the prefix, so a name matches only in full: counting "shot" would not
    // take in a longer name that begins with it. rfind from position 0 tests just the start of the
    // string.
    int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& event : events) {
            count += event.rfind(name + "@", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    // Kept for the whole test, since some tests fetch override sets from it after SetUp.
    std::unique_ptr<engine::AnimationLibrary> library;
    engine::GameObject* model = nullptr;
    engine::GameObject* arm = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
    // Declared after events, so it is destroyed before the vector its listener writes to.
    engine::Subscription subscription;
};

TEST_F(AnimatorTest, EachParameterKindTakesItsTransition) {
    struct Case {
        const char* name;
        void (*set)(Animator&);
        const char* expected;
    };
    // The comparisons are strict: "high" needs a level greater than 0.8, so exactly 0.8 stays in
    // "rest". The default of 0.5 lies between both thresholds and fires neither.
    const Case cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("flag", true); }, "raised"},
        {"bool false stays", [](Animator& a) { a.SetBool("flag", false); }, "rest"},
        {"trigger", [](Animator& a) { a.SetTrigger("go"); }, "triggered"},
        {"trigger reset before the frame", [](Animator& a) { a.SetTrigger("go"), a.ResetTrigger("go"); },
         "rest"},
        {"float above", [](Animator& a) { a.SetFloat("level", 0.9f); }, "high"},
        {"float at the threshold stays", [](Animator& a) { a.SetFloat("level", 0.8f); }, "rest"},
        {"float below", [](Animator& a) { a.SetFloat("level", 0.1f); }, "low"},
        {"by id", [](Animator& a) { a.SetBool(Animator::StringToHash("flag"), true); }, "raised"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back what earlier cases changed. The "go" trigger needs no reset here: one case
        // spends it on its transition and the other resets it itself.
        animator->Play("rest");
        animator->SetBool("flag", false);
        animator->SetFloat("level", 0.5f);
        c.set(*animator);
        Step();
        EXPECT_EQ(animator->CurrentStateName(), c.expected);
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    animator->SetTrigger("go");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "triggered");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("go")));
    // A trigger left set would flip between "rest" and "triggered" on each frame, and an odd
    // number of flips would end in "rest".
    Step(5);
    // The way back needs the trigger again: it was not left set for a second transition.
    EXPECT_EQ(animator->CurrentStateName(), "triggered");
    animator->SetTrigger("go");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, ParametersSetInAnUpdateTakeEffectTheSameFrame) {
    // The setter is created after the model, so an animator stepped in order of creation would see
    // the trigger one frame late. The state can change in this frame only if animators are
    // evaluated after OnUpdate.
    struct Setter final : engine::Component {
        Animator* target = nullptr;
        void OnUpdate() override { target->SetTrigger("go"); }
    };
    auto* setter = GetScene().CreateGameObject("setter")->AddComponent<Setter>();
    setter->target = animator;
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "triggered");
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItselfAndSkipsItsExceptions) {
    animator->SetTrigger("fire");
    Step(10);  // 0.167 s into the 0.5 s shot
    ASSERT_EQ(animator->CurrentStateName(), "fire");
    // Ten frames are 0.1667 s, a third of the 0.5 s clip.
    EXPECT_NEAR(animator->NormalizedTime(), 10.0f / 60.0f / 0.5f, 1e-4f);
    animator->SetTrigger("fire");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "fire");
    // The restart sets the time back and then plays the same frame: 1/60 s of 0.5 s is 0.033,
    // where going on without a restart would give 0.367.
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f / 60.0f / 0.5f, 1e-4f);
    // "start" lies at time 0 of the clip, so each entry into the state sends it, a re-entry from
    // itself included.
    EXPECT_EQ(Count("start"), 2);

    // "ticking" is in the exception list of the any-state transition, so the trigger finds no way
    // out of it.
    animator->Play("ticking");
    animator->SetTrigger("fire");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "ticking");
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("fire")));  // waits, unconsumed
}

TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionBack) {
    animator->SetBool("flag", true);
    Step();
    ASSERT_EQ(animator->CurrentStateName(), "raised");
    animator->SetBool("flag", false);
    Step(25);  // 26 frames into "raised": just before half of its second
    EXPECT_EQ(animator->CurrentStateName(), "raised");
    // Now 31 frames, or 0.517 s, into the one-second clip. The exit time of 0.5 is a fraction of
    // the clip's length, so it is behind and the condition already holds.
    Step(5);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
}

// The exit time passes while the condition is false, which must not use the transition up. Once
// the flag does change, a single frame has to be enough.
TEST_F(AnimatorTest, AStateWaitingLongOnItsConditionsStillLeavesWhenTheyChange) {
    animator->SetBool("flag", true);
    Step(45);  // well past the exit time, the condition still false
    ASSERT_EQ(animator->CurrentStateName(), "raised");
    animator->SetBool("flag", true);  // the same value again changes nothing
    Step(10);
    EXPECT_EQ(animator->CurrentStateName(), "raised");
    animator->SetBool("flag", false);
    // Frame 56 of the state, 0.93 s in: the clip has not ended yet, so it is the changed flag that
    // lets the state go.
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, AnotherControllerPlaysItsOwnStatesAndTransitions) {
    // The same state and parameter names in another order: nothing of the first controller may stay.
    auto other = engine::ParseAnimationLibrary({{"other.json", R"({
      "clips": [{"name": "Long", "length": 2, "loop": true}, {"name": "Short", "length": 0.1}],
      "controllers": [{"name": "Other", "defaultState": "rest",
        "parameters": [{"name": "go", "type": "trigger"}, {"name": "flag", "type": "bool"}],
        "states": [{"name": "fire", "clip": "Short"}, {"name": "rest", "clip": "Long"}],
        "transitions": [{"from": "rest", "to": "fire", "conditions": [{"parameter": "go"}]},
                        {"from": "fire", "to": "rest", "exitTime": 1.0}]}]})"}});
    ASSERT_TRUE(other.Ok()) << other.error;
    animator->SetTrigger("fire");
    Step(3);
    ASSERT_EQ(animator->CurrentStateName(), "fire");
    // The new controller takes over at once: its default state and clip can be read before another
    // frame is stepped. States and parameters sit at other positions here, so an index kept from
    // the first controller would point at the wrong one.
    animator->SetController(other.library->FindController("Other"));
    EXPECT_EQ(animator->CurrentStateName(), "rest");
    EXPECT_EQ(animator->CurrentClipName(), "Long");
    animator->SetBool("flag", true);  // "raised" of the first controller is gone
    Step(3);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
    animator->SetTrigger("go");
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "fire");
    EXPECT_EQ(animator->CurrentClipName(), "Short");
    // With the frame that entered "fire", seven frames or 0.117 s have been played of the 0.1 s
    // clip.
    Step(6);  // 0.1 s of clip: the exit time is reached
    EXPECT_EQ(animator->CurrentStateName(), "rest");
    // The first controller's shot comes at 0.3 s, and only 0.05 s of it was played before the
    // switch.
    EXPECT_EQ(Count("shot"), 0);
}

TEST_F(AnimatorTest, ShotEventFiresOnceAtItsTimeAndTheStateEnds) {
    animator->SetTrigger("fire");
    // 0.3 s is the shot (0.6 of 0.5 s); frame 18 ends at 0.3 s.
    Step(17);
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(Count("shot"), 0);
    Step(1);
    EXPECT_EQ(Count("shot"), 1);
    // The clip ends at 0.5 s, and the unconditional transition with exit time 1.0 leads back to
    // "rest". The remaining frames would show a shot sent again after that.
    Step(60);
    EXPECT_EQ(Count("shot"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, LongFramesDeliverEveryPassOfALoopingEvent) {
    animator->Play("ticking");
    // 0.1 s frames over a 0.05 s loop: two passes, two ticks per frame, none skipped.
    Step(3, 0.1f);
    EXPECT_EQ(Count("tick"), 6);
    // Uneven steps add up the same: 0.3 s of 0.05 s passes.
    animator->Play("ticking");
    // The count below starts from zero, without the six ticks of the even frames.
    events.clear();
    // 0.013 s is short of the tick at 0.02 s; the next step reaches 0.023 s and passes it.
    Step(1, 0.013f);
    EXPECT_EQ(Count("tick"), 0);
    Step(1, 0.01f);
    EXPECT_EQ(Count("tick"), 1);
    // The total becomes 0.023 + 4 * 0.0693 = 0.3002 s. Ticks at 0.02, 0.07, 0.12, 0.17, 0.22 and
    // 0.27 s are behind, and the next is due at 0.32 s.
    Step(4, 0.0693f);
    EXPECT_EQ(Count("tick"), 6);
}

TEST_F(AnimatorTest, SpeedParameterScalesPlayback) {
    animator->SetFloat("rate", 2.0f);
    animator->SetTrigger("fire");
    Step(9);  // 0.15 s at double speed: 0.3 s of clip
    EXPECT_EQ(Count("shot"), 1);
    // Fifteen frames are 0.25 s, at double speed the whole 0.5 s of the clip, so the exit time of
    // 1.0 is reached.
    Step(6);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesEverything) {
    animator->SetTrigger("fire");
    Step(5);
    float time = animator->NormalizedTime();
    engine.GetTime().SetTimeScale(0.0f);
    // Parameters can still be set while time stands still; they are kept, but no transition may
    // act on them until it runs again.
    animator->SetBool("flag", true);
    animator->SetTrigger("fire");
    // At normal speed these two seconds would carry the 0.5 s clip well past its shot and back to
    // "rest".
    Step(120);
    EXPECT_EQ(animator->CurrentStateName(), "fire");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    EXPECT_EQ(Count("shot"), 0);
    engine.GetTime().SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(Count("start"), 2);  // the waiting trigger restarts the shot once time runs again
}

TEST_F(AnimatorTest, PosesMoveTheBoundPartAboutItsPivotAndReturnItToRest) {
    const glm::vec3 rest{1.0f, 2.0f, 3.0f};
    animator->SetBool("flag", true);
    Step(60);  // the end of "Raise": a 90 degree turn about x, pivot one metre up the part
    engine::Transform& part = arm->GetTransform();
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalRotation(), engine::Euler(90.0f, 0.0f, 0.0f), 0.5f));
    // The pivot (0, 1, 0) stays put: rest + (0,1,0) - R * (0,1,0), R turning +y onto +z.
    glm::vec3 expected = rest + glm::vec3(0.0f, 1.0f, 0.0f) - glm::vec3(0.0f, 0.0f, 1.0f);
    // With the rest position (1, 2, 3) the expected place is (1, 3, 2).
    EXPECT_LT(engine::Distance(part.LocalPosition(), expected), 0.02f);
    animator->SetBool("flag", false);
    // The exit time is long past, so the cleared flag takes effect at once. "Rest" has no tracks,
    // and a part that no track drives goes back to its rest pose.
    Step(2);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalPosition(), rest));
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalRotation(), engine::Identity()));
}

// A part that turns about its pivot and then moves while holding the turn keeps the pivot where the
// turn put it, frame after frame.
TEST_F(AnimatorTest, APartMovingUnderAHeldTurnKeepsItsPivotInPlace) {
    auto swung = engine::ParseAnimationLibrary({{"swing.json", R"({
      "clips": [{"name": "Swing", "length": 1.0, "tracks": {"arm": {
        "rotation": [[0, [0, 0, 0]], [0.5, [90, 0, 0]], [1, [90, 0, 0]]],
        "position": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}}}],
      "controllers": [{"name": "Swing", "defaultState": "swing", "states": [{"name": "swing", "clip": "Swing"}]}]})"}});
    ASSERT_TRUE(swung.Ok()) << swung.error;
    // The avatar from SetUp stays in place, so the track "arm" still reaches the part through the
    // bone and turns it about the bone's pivot.
    animator->SetController(swung.library->FindController("Swing"));
    const engine::Transform& part = arm->GetTransform();
    const glm::vec3 rest{1.0f, 2.0f, 3.0f};
    const glm::vec3 pivot{0.0f, 1.0f, 0.0f};
    // The clip ends at frame 60; the last six frames check the pose it holds, which is why the
    // time is capped at 1.
    for (int frame = 1; frame <= 66; ++frame) {
        Step();
        const float time = std::min(static_cast<float>(frame) / 60.0f, 1.0f);
        const glm::vec3 moved{0.0f, 2.0f * time, 0.0f};
        // The part's own rotation is used, so this checks the position alone. At frame 45 the lift
        // is 1.5 and the turn 90 degrees: (1, 2, 3) + (0, 1.5, 0) + (0, 1, 0) - (0, 0, 1) = (1,
        // 4.5, 2).
        const glm::vec3 expected = rest + moved + pivot - part.LocalRotation() * pivot;
        EXPECT_LT(engine::Distance(part.LocalPosition(), expected), 1e-4f) << "frame " << frame;
    }
    // The loop took the rotation as it came, so the turn itself has to be checked separately.
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalRotation(), engine::Euler(90.0f, 0.0f, 0.0f), 0.5f));
}

// Models playing one clip share what it samples: each still takes the pose of its own moment, and
// models in step take the same one.
TEST_F(AnimatorTest, ModelsPlayingOneClipEachTakeThePoseOfTheirOwnMoment) {
    auto bobbing = engine::ParseAnimationLibrary({{"bob.json", R"({
      "clips": [{"name": "Bob", "length": 1.0, "loop": true, "tracks": {"armPart": {
        "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]],
        "rotation": [[0, [0, 0, 0]], [0.5, [0, 40, 0]], [1, [0, 0, 0]]]}}}],
      "controllers": [{"name": "Bob", "defaultState": "bob", "states": [{"name": "bob", "clip": "Bob"}]}]})"}});
    ASSERT_TRUE(bobbing.Ok()) << bobbing.error;
    const auto controller = bobbing.library->FindController("Bob");
    const engine::AnimationClip& clip = *controller->states[0].clip;
    // The added parts rest at the origin, so their local position is expected to equal the sampled
    // pose with no offset.
    auto addModel = [this, &controller](const char* name) {
        engine::GameObject* object = GetScene().CreateGameObject(name);
        engine::GameObject* part = GetScene().CreateGameObject("armPart", &object->GetTransform());
        object->AddComponent<Animator>()->SetController(controller);
        return &part->GetTransform();
    };
    // The track is named after the part and not after the bone "arm", so it is matched without an
    // avatar.
    animator->SetAvatar(nullptr);
    animator->SetController(controller);
    const engine::Transform* first = &arm->GetTransform();
    // Gives the first model a lead of ten frames over the two added next.
    Step(10);
    const engine::Transform* late = addModel("late");
    const engine::Transform* alongside = addModel("alongside");
    // Seventy frames take both groups across the loop's end: the first model wraps at frame 50,
    // the later two at frame 60.
    for (int frame = 1; frame <= 70; ++frame) {
        Step();
        const float firstTime = clip.ClipTime(static_cast<float>(frame + 10) / 60.0f);
        const float lateTime = clip.ClipTime(static_cast<float>(frame) / 60.0f);
        const engine::BonePose firstPose = clip.SampleTrack(0, firstTime);
        const engine::BonePose latePose = clip.SampleTrack(0, lateTime);
        EXPECT_LT(engine::Distance(first->LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f) + firstPose.position),
                  1e-4f)
            << "frame " << frame;
        EXPECT_TRUE(engine::ApproximatelyEqual(first->LocalRotation(), firstPose.rotation, 0.01f))
            << "frame " << frame;
        EXPECT_LT(engine::Distance(late->LocalPosition(), latePose.position), 1e-4f) << "frame " << frame;
        EXPECT_TRUE(engine::ApproximatelyEqual(late->LocalRotation(), latePose.rotation, 0.01f))
            << "frame " << frame;
        // Models at the same moment must agree exactly, not just within a tolerance.
        EXPECT_EQ(alongside->LocalPosition(), late->LocalPosition()) << "frame " << frame;
        EXPECT_EQ(alongside->LocalRotation(), late->LocalRotation()) << "frame " << frame;
    }
}

TEST_F(AnimatorTest, ACrossFadeStartsFromThePoseTheBonesHold) {
    auto faded = engine::ParseAnimationLibrary({{"fade.json", R"({
      "clips": [{"name": "Raise", "length": 1.0, "tracks": {"armPart": {"rotation": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}}},
                {"name": "Still", "length": 1.0, "loop": true}],
      "controllers": [{"name": "Fade", "defaultState": "raise",
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "raise", "clip": "Raise"}, {"name": "still", "clip": "Still"}],
        "transitions": [{"from": "*", "to": "still", "conditions": [{"parameter": "go"}], "duration": 0.2,
                         "canTransitionToSelf": true}]}]})"}});
    ASSERT_TRUE(faded.Ok()) << faded.error;
    animator->SetAvatar(nullptr);
    animator->SetController(faded.library->FindController("Fade"));
    const engine::Transform& part = arm->GetTransform();
    // The part rests unrotated, so its angle from identity is how far it still is from the rest
    // pose.
    auto degrees = [&part] { return engine::Angle(part.LocalRotation(), engine::Identity()); };
    Step(30);  // half of the raise: 45 degrees
    ASSERT_NEAR(degrees(), 45.0f, 1.0f);
    animator->SetTrigger("go");
    Step();  // a twelfth of the way from 45 degrees to rest
    // The fade lasts 0.2 s, or 12 frames, so one frame leaves 41.25 degrees. If the raise went on
    // turning beneath the fade, the result would be 46.5 * 11 / 12 = 42.6, outside the tolerance.
    EXPECT_NEAR(degrees(), 45.0f * 11.0f / 12.0f, 1.0f);
    Step(5);  // half way: 22.5 degrees
    const float halfWay = degrees();
    EXPECT_NEAR(halfWay, 22.5f, 1.0f);
    animator->SetTrigger("go");  // a new fade from the blended pose, not from the raise
    Step();
    // From 22.5 degrees one frame of the new fade leaves about 20.6; a fade that began again from
    // the raise's 45 degrees would give about 41.
    EXPECT_NEAR(degrees(), halfWay * 11.0f / 12.0f, 1.0f);
    // Thirteen frames since the second trigger, one more than the fade needs.
    Step(12);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalRotation(), engine::Identity()));
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f)));
}

TEST_F(AnimatorTest, APartMovedByOthersTakesItsHeldPoseAgain) {
    auto held = engine::ParseAnimationLibrary({{"held.json", R"({
      "clips": [{"name": "Hold", "length": 0.5, "loop": true,
                 "tracks": {"armPart": {"rotation": [[0, [30, 0, 0]]], "position": [[0, [0, 1, 0]], [0.5, [0, 1, 0]]]}}}],
      "controllers": [{"name": "Held", "defaultState": "hold", "states": [{"name": "hold", "clip": "Hold"}]}]})"}});
    ASSERT_TRUE(held.Ok()) << held.error;
    animator->SetAvatar(nullptr);
    animator->SetController(held.library->FindController("Held"));
    engine::Transform& part = arm->GetTransform();
    Step(3);
    // The pose is constant, by a single rotation key and by two equal position keys, so later
    // frames can be compared with these values exactly.
    const glm::quat rotation = part.LocalRotation();
    const glm::vec3 position = part.LocalPosition();
    EXPECT_TRUE(engine::ApproximatelyEqual(rotation, engine::Euler(30.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(engine::ApproximatelyEqual(position, glm::vec3(1.0f, 3.0f, 3.0f)));
    // Moves the part behind the animator's back. An animator that skipped writing because its
    // sampled pose had not changed would leave it there.
    part.SetLocalRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    part.SetLocalPosition(glm::vec3(0.0f));
    Step(40);  // across the loop's wrap as well
    EXPECT_EQ(part.LocalRotation(), rotation);
    EXPECT_EQ(part.LocalPosition(), position);
}

TEST_F(AnimatorTest, AFinishedClipHoldsItsLastFrameAndPutsAMovedPartBack) {
    animator->SetBool("flag", true);
    // The flag stays true, so the transition back to "rest" never fires and the state stays on its
    // finished clip.
    Step(70);  // "Raise" is over: it holds its end, frame after frame
    engine::Transform& part = arm->GetTransform();
    const glm::quat rotation = part.LocalRotation();
    const glm::vec3 position = part.LocalPosition();
    EXPECT_TRUE(engine::ApproximatelyEqual(rotation, engine::Euler(90.0f, 0.0f, 0.0f), 0.5f));
    Step(5);
    EXPECT_EQ(part.LocalRotation(), rotation);
    EXPECT_EQ(part.LocalPosition(), position);
    part.SetLocalRotation(engine::Identity());
    part.SetLocalPosition(glm::vec3(0.0f));
    // "Raise" has no scale track, yet the scale has to return to 1 along with the position and
    // rotation.
    part.SetLocalScale(glm::vec3(2.0f));
    Step();
    EXPECT_EQ(part.LocalRotation(), rotation);
    EXPECT_EQ(part.LocalPosition(), position);
    EXPECT_EQ(part.LocalScale(), glm::vec3(1.0f));
}

TEST_F(AnimatorTest, OverrideSetReplacesTheClipAndKeepsTheState) {
    animator->SetBool("flag", true);
    Step(30);
    animator->SetOverrides(library->FindOverrideSet("Lifted"));
    EXPECT_EQ(animator->CurrentStateName(), "raised");
    EXPECT_EQ(animator->CurrentClipName(), "Lift");
    // The state keeps its time through the swap: 30 frames before and 30 after make one second,
    // the end of "Lift" with y raised by 2. Starting again from zero would raise it by only 1.
    Step(30);
    engine::Transform& part = arm->GetTransform();
    EXPECT_NEAR(part.LocalPosition().y, 2.0f + 2.0f, 0.05f);
    // "Lift" has no rotation track, so the turn that "Raise" had reached must be gone.
    EXPECT_TRUE(engine::ApproximatelyEqual(part.LocalRotation(), engine::Identity()));
    // Without an override set the state plays the controller's own clip again.
    animator->SetOverrides(nullptr);
    EXPECT_EQ(animator->CurrentClipName(), "Raise");
}

TEST_F(AnimatorTest, OverrideSetOfAnotherControllerInstallsIt) {
    auto other = engine::ParseAnimationLibrary({{"other.json", R"({
      "clips": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
      "controllers": [{"name": "Other", "defaultState": "only", "states": [{"name": "only", "clip": "A"}]}],
      "overrideSets": [{"name": "OtherB", "controller": "Other", "clips": {"A": "B"}}]})"}});
    ASSERT_TRUE(other.Ok()) << other.error;
    // The set belongs to a controller the animator does not have, so it brings that controller
    // with it, and "A" is replaced by "B" from the start.
    animator->SetOverrides(other.library->FindOverrideSet("OtherB"));
    EXPECT_EQ(animator->Controller()->name, "Other");
    EXPECT_EQ(animator->CurrentStateName(), "only");
    EXPECT_EQ(animator->CurrentClipName(), "B");
}

TEST_F(AnimatorTest, UnknownParameterIsIgnoredWithOneWarning) {
    engine::CapturingLogSink log;
    // The calls are repeated to show that each kind of mistake is reported once and not on every
    // call.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("Nope", true);
        animator->SetTrigger("level");  // a float, not a trigger
    }
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no such parameter"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "another type"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
    // The refused trigger call must leave the float at its default.
    EXPECT_FLOAT_EQ(animator->GetFloat("level"), 0.5f);
}

TEST_F(AnimatorTest, ListenerThatSwitchesStateStopsTheOldClipsEvents) {
    animator->Play("ticking");
    engine::Subscription leave = animator->OnEvent().Subscribe([this](const engine::AnimationEvent& event) {
        if (event.name == "tick") {
            animator->Play("rest");
        }
    });
    Step(1, 0.1f);  // two passes in this frame, but the first tick leaves the state
    // The fixture's listener counts the tick that caused the switch; the second pass of the frame
    // belongs to a state already left and must not send its own.
    EXPECT_EQ(Count("tick"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "rest");
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
    animator->SetTrigger("fire");
    Step(3);
    animator->SetEnabled(false);
    float time = animator->NormalizedTime();
    Step(30);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    // This is the only animator in the scene, and a disabled one is no longer counted by the
    // system.
    EXPECT_EQ(engine::AnimatorSystem::Of(engine).Count(), 0u);
    animator->SetEnabled(true);
    // Playback goes on from the third frame, not from the start: 33 frames in all pass the shot at
    // frame 18 and the end of the clip at frame 30.
    Step(30);
    EXPECT_EQ(Count("shot"), 1);
}

}  // namespace
