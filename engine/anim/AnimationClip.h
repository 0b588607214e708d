#pragma once
// A keyframed clip: local pose offsets (position, Euler rotation, scale) for named bones, plus events.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// One key of a channel: time in seconds within the clip, and the value (metres, degrees or factors).
struct AnimationKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

// What one bone does over the clip. An empty channel leaves that part of the pose at rest: no
// offset, no turn, scale 1. Rotation keys are Euler degrees interpolated as numbers, so a key pair
// 0 -> 360 spins a rotor a full turn.
struct AnimationTrack {
    std::string bone;  // a bone of the skeleton, a part name without one, or "." for the animated object
    std::vector<AnimationKey> position;
    std::vector<AnimationKey> rotation;
    std::vector<AnimationKey> scale;
};

// The turn from one rotation key to the next, worked out once so that sampling converts no key.
// Where the pair turns about one Euler axis by less than half a turn, the pose is `before` * (a turn
// about that axis) * `after`, which is exactly the Euler angles interpolated as numbers.
struct RotationSpan {
    int axis = -1;  // 0 x, 1 y, 2 z; 3: both keys alike; -1: interpolate the angles and convert
    glm::quat before{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat after{1.0f, 0.0f, 0.0f, 0.0f};
    // For a turn about one axis: its angle at the first key and the change to the next, and whether
    // `before` and `after` turn at all (a factor that does not is left out).
    float fromDegrees = 0.0f;
    float changeDegrees = 0.0f;
    bool turnsBefore = false;
    bool turnsAfter = false;
    // For interpolated angles: the axes whose angle holds over the span (bit a for axis a), with the
    // sine and cosine of their half angles, worked out once (a rotor spins about y alone).
    std::uint8_t steadyAxes = 0;
    float steadySin[3] = {0.0f, 0.0f, 0.0f};
    float steadyCos[3] = {1.0f, 1.0f, 1.0f};
};

// A named moment of the clip, delivered to the animator's listeners when the playhead passes it.
struct AnimationEvent {
    std::string name;
    float time = 0.0f;  // seconds within the clip
    std::string stringParameter;
    float floatParameter = 0.0f;
};

// The offset a clip gives one bone at one moment, applied on top of the bone's rest pose.
struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Where the last sampling of one track found each of its channels: the key that starts the span.
// Sampling a moment later starts looking there.
struct TrackCursor {
    std::uint32_t position = 0;
    std::uint32_t rotation = 0;
    std::uint32_t scale = 0;
};

// A track's pose as the last model to sample it found it, and the clip time it was found at.
struct SharedSample {
    bool valid = false;
    float time = 0.0f;
    BonePose pose;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, above 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
    // Per track, one span per rotation key (the last one holds the last key's turn), from Prepare.
    std::vector<std::vector<RotationSpan>> rotationSpans;
    // Per track, from Prepare: the pose the last model posed by the clip sampled, kept for the next
    // one. Models that play the clip in step (a line marching, rotors spun up together) work each
    // moment out once. Only the pose loop reads and writes it, on the game's thread.
    mutable std::vector<SharedSample> sharedSamples;

    // The pose of one track at `time` seconds (looped or held at the ends by the caller's choice of time).
    static BonePose Sample(const AnimationTrack& track, float time);
    // The same for the clip's track `index`, through its prepared rotation spans when it has them.
    BonePose SampleTrack(std::size_t index, float time) const;
    void SampleTrack(std::size_t index, float time, BonePose& pose) const;
    // The same, starting the key search where `cursor` says and leaving it at the spans found.
    void SampleTrack(std::size_t index, float time, BonePose& pose, TrackCursor& cursor) const;
    // Works out the rotation spans of every track and clears the shared samples; call again after
    // changing keys.
    void Prepare();
    // A clip time for `playTime` seconds of play: wrapped for a looping clip, held at the end otherwise.
    float ClipTime(float playTime) const;
};

}  // namespace engine
