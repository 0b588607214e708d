#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/KeySampling.h"

namespace {

// A prepared clip turns exactly as the Euler angles interpolated as numbers, whatever its keys do.
TEST(AnimationClipTest, PreparedRotationsMatchTheInterpolatedEulerAngles) {
    struct Case {
        const char* what;
        glm::vec3 from;
        glm::vec3 to;
    };
    const Case cases[] = {
        {"a swing about x under a fixed yaw and roll", {-40.0f, 30.0f, 10.0f}, {60.0f, 30.0f, 10.0f}},
        {"a turn about y", {20.0f, -170.0f, 5.0f}, {20.0f, 170.0f, 5.0f}},
        {"a roll about z", {15.0f, 45.0f, -90.0f}, {15.0f, 45.0f, 80.0f}},
        {"a plain turn about x", {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
        {"a roll under a yaw alone", {0.0f, 45.0f, -30.0f}, {0.0f, 45.0f, 60.0f}},
        {"a rotor's full spin", {0.0f, 0.0f, 0.0f}, {0.0f, 360.0f, 0.0f}},
        {"a long swing under a fixed pitch and roll", {30.0f, -100.0f, -20.0f}, {30.0f, 200.0f, -20.0f}},
        {"several axes at once", {10.0f, 20.0f, 30.0f}, {-50.0f, 80.0f, -20.0f}},
        {"a held pose", {12.0f, -34.0f, 56.0f}, {12.0f, -34.0f, 56.0f}},
    };
    for (const Case& c : cases) {
        engine::AnimationClip clip;
        clip.length = 1.0f;
        clip.tracks.push_back({"arm", {}, {{0.0f, c.from}, {0.6f, c.to}, {1.0f, c.from}}, {}});
        clip.Prepare();
        // The half turns of the angles that hold over a span, worked out beforehand, are the ones
        // working them out on every sample gives.
        engine::AnimationClip unsteady = clip;
        for (engine::RotationSpan& span : unsteady.rotationSpans[0]) {
            span.steadyAxes = 0;
        }
        for (float time : {-0.1f, 0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f, 1.2f}) {
            const glm::quat prepared = clip.SampleTrack(0, time).rotation;
            const glm::quat converted = engine::AnimationClip::Sample(clip.tracks[0], time).rotation;
            // q and -q are the same turn.
            EXPECT_NEAR(std::fabs(glm::dot(prepared, converted)), 1.0f, 1e-5f) << c.what << " at " << time;
            EXPECT_TRUE(engine::BitwiseEqual(prepared, unsteady.SampleTrack(0, time).rotation))
                << c.what << " at " << time;
        }
    }
}

}  // namespace

// Sampling from where the last sampling ended gives the very values a search of all the keys gives,
// whatever order the times come in: forward, back, across a loop's wrap, on keys and between them.
TEST(AnimationClipTest, SamplingFromTheLastSpanMatchesAFreshSearch) {
    engine::AnimationClip clip;
    clip.length = 1.0f;
    // A step (two keys at 0.5), a held stretch and turns of every prepared kind.
    clip.tracks.push_back({"arm",
                           {{0.0f, {0.0f, 0.0f, 0.0f}},
                            {0.25f, {0.0f, 1.0f, 0.0f}},
                            {0.5f, {0.0f, 2.0f, 0.0f}},
                            {0.5f, {1.0f, 2.0f, 0.0f}},
                            {0.75f, {1.0f, 2.0f, 0.0f}},
                            {1.0f, {0.0f, 0.0f, 3.0f}}},
                           {{0.1f, {0.0f, 0.0f, 0.0f}},
                            {0.3f, {40.0f, 0.0f, 0.0f}},
                            {0.6f, {40.0f, 0.0f, 0.0f}},
                            {0.9f, {10.0f, 200.0f, -20.0f}}},
                           {{0.2f, {1.0f, 1.0f, 1.0f}}, {0.8f, {2.0f, 0.5f, 1.0f}}}});
    clip.Prepare();
    const float times[] = {0.0f,  0.05f, 0.1f, 0.2f,  0.26f, 0.3f, 0.49f, 0.5f,  0.51f, 0.74f, 0.75f,
                           0.95f, 1.0f,  1.2f, 0.02f, 0.4f,  0.3f, 0.1f,  -0.5f, 0.6f,  0.6f,  0.99f};
    engine::TrackCursor cursor;
    for (float time : times) {
        engine::BonePose followed;
        clip.SampleTrack(0, time, followed, cursor);
        const engine::BonePose searched = clip.SampleTrack(0, time);
        EXPECT_TRUE(engine::BitwiseEqual(followed.position, searched.position)) << "position at " << time;
        EXPECT_TRUE(engine::BitwiseEqual(followed.rotation, searched.rotation)) << "rotation at " << time;
        EXPECT_TRUE(engine::BitwiseEqual(followed.scale, searched.scale)) << "scale at " << time;
    }
    // A time that compares with no key reads the keys' last span instead of past their end.
    engine::BonePose odd;
    clip.SampleTrack(0, std::nanf(""), odd, cursor);
    clip.tracks[0].position.resize(2);  // keys changed under a cursor left further on
    clip.SampleTrack(0, 0.1f, odd, cursor);
    EXPECT_TRUE(engine::BitwiseEqual(odd.position, clip.SampleTrack(0, 0.1f).position));
}

// A clip prepared again after its keys changed shares no pose sampled from the old keys.
TEST(AnimationClipTest, PreparingAgainForgetsTheSharedSamples) {
    engine::AnimationClip clip;
    clip.tracks.push_back({"arm", {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 2.0f, 0.0f}}}, {}, {}});
    clip.Prepare();
    engine::TrackCursor cursor;
    engine::BonePose pose;
    engine::keys::SampleTrackShared(clip, 0, 0.5f, pose, cursor);
    EXPECT_EQ(pose.position, glm::vec3(0.0f, 1.0f, 0.0f));
    clip.tracks[0].position.back().value = {0.0f, 4.0f, 0.0f};
    clip.Prepare();
    engine::keys::SampleTrackShared(clip, 0, 0.5f, pose, cursor);
    EXPECT_EQ(pose.position, glm::vec3(0.0f, 2.0f, 0.0f));
}
