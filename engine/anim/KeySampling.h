#pragma once
// Reading a clip's keys at a time: the key spans, the interpolated values and the prepared turns.
// Inline, so that the pose loop that samples every bone of every model each frame makes no calls.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine::keys {

// Whether q is (1, 0, 0, 0): multiplying by it gives the other factor, up to the sign of a zero.
inline bool IsIdentity(const glm::quat& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

// The key that starts the span holding `time`, strictly between the first and the last key's times.
// The search starts from `cursor`, the span found last time, or the one after it: a clip plays
// forward, so the time most often lies in the same span as the frame before. The span is the one
// a search of all the keys finds, so the values read from it are the same.
inline std::size_t FindSpan(const std::vector<AnimationKey>& keys, float time, std::uint32_t& cursor) {
    const std::size_t count = keys.size();
    std::size_t i = cursor;
    if (i + 1 < count && keys[i].time <= time && time < keys[i + 1].time) {
        return i;
    }
    ++i;
    if (!(i + 1 < count && keys[i].time <= time && time < keys[i + 1].time)) {
        const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                           [](float at, const AnimationKey& key) { return at < key.time; });
        // A time that compares with no key (not a number) takes the last span instead of reading past
        // the end.
        i = std::min(static_cast<std::size_t>(next - keys.begin()), count - 1) - 1;
    }
    cursor = static_cast<std::uint32_t>(i);
    return i;
}

// The keys' value at `time`, held at the first and the last key; `keys` is not empty.
inline glm::vec3 SampleKeys(const std::vector<AnimationKey>& keys, float time, std::uint32_t& cursor) {
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const std::size_t i = FindSpan(keys, time, cursor);
    const AnimationKey& previous = keys[i];
    const AnimationKey& next = keys[i + 1];
    const float span = next.time - previous.time;
    const float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
    return LerpUnclamped(previous.value, next.value, t);
}

// p * turn and turn * q for a turn of cosine c and sine s (of the half angle) about axis 0, 1 or 2:
// the quaternion products with their terms of the turn's zero components left out, which gives the
// same values.
inline glm::quat TimesTurn(const glm::quat& p, int axis, float c, float s) {
    switch (axis) {
        case 0:
            return {p.w * c - p.x * s, p.w * s + p.x * c, p.y * c + p.z * s, p.z * c - p.y * s};
        case 1:
            return {p.w * c - p.y * s, p.x * c - p.z * s, p.w * s + p.y * c, p.z * c + p.x * s};
        default:
            return {p.w * c - p.z * s, p.x * c + p.y * s, p.y * c - p.x * s, p.w * s + p.z * c};
    }
}

inline glm::quat TurnTimes(int axis, float c, float s, const glm::quat& q) {
    switch (axis) {
        case 0:
            return {c * q.w - s * q.x, c * q.x + s * q.w, c * q.y - s * q.z, c * q.z + s * q.y};
        case 1:
            return {c * q.w - s * q.y, c * q.x + s * q.z, c * q.y + s * q.w, c * q.z - s * q.x};
        default:
            return {c * q.w - s * q.z, c * q.x - s * q.y, c * q.y + s * q.x, c * q.z + s * q.w};
    }
}

// The sine and cosine of half a turn of `degrees`, as the math library's Euler works them out.
inline void HalfTurn(float degrees, float& s, float& c) {
    const float half = degrees * kDeg2Rad * 0.5f;
    s = std::sin(half);
    c = std::cos(half);
}

// Euler(degrees) as the math library works it out, yaw(y) * pitch(x) * roll(z), with the products of
// the turns' zero components left out: the same values. The span's steady axes take the half turns
// it worked out beforehand, which are the ones their angles give.
inline glm::quat EulerTurn(const glm::vec3& degrees, const RotationSpan& span) {
    float s[3];
    float c[3];
    for (int a = 0; a < 3; ++a) {
        if ((span.steadyAxes & (1u << a)) != 0) {
            s[a] = span.steadySin[a];
            c[a] = span.steadyCos[a];
        } else {
            HalfTurn(degrees[a], s[a], c[a]);
        }
    }
    const glm::quat yawPitch(c[1] * c[0], c[1] * s[0], s[1] * c[0], -(s[1] * s[0]));
    return TimesTurn(yawPitch, 2, c[2], s[2]);
}

// The rotation keys' turn at `time` through their prepared spans (one per key); `rotation` is not
// empty and `spans` matches it.
[[gnu::always_inline]] inline glm::quat SampleTurn(const std::vector<AnimationKey>& rotation,
                                                   const std::vector<RotationSpan>& spans, float time,
                                                   std::uint32_t& cursor) {
    std::size_t i = 0;
    float t = 0.0f;
    if (time <= rotation.front().time) {
        i = 0;
    } else if (time >= rotation.back().time) {
        i = rotation.size() - 1;
    } else {
        i = FindSpan(rotation, time, cursor);
        const float span = rotation[i + 1].time - rotation[i].time;
        t = span > 0.0f ? (time - rotation[i].time) / span : 1.0f;
    }
    const RotationSpan& span = spans[i];
    if (span.axis == 3) {
        return span.before;
    }
    if (span.axis < 0) {
        const glm::vec3 from = rotation[i].value;
        const glm::vec3 to = i + 1 < rotation.size() ? rotation[i + 1].value : from;
        // A time that is not a number gives no steady angle.
        return std::isnan(t) ? EulerTurn(LerpUnclamped(from, to, t), RotationSpan{})
                             : EulerTurn(LerpUnclamped(from, to, t), span);
    }
    const float degrees = span.fromDegrees + span.changeDegrees * t;
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    const float c = std::cos(half);
    // before * turn * after, with the factors that are no turn at all left out.
    if (!span.turnsBefore) {
        if (!span.turnsAfter) {
            glm::quat turn(c, 0.0f, 0.0f, 0.0f);
            turn[span.axis] = s;  // glm::quat indexes x, y, z, w
            return turn;
        }
        return TurnTimes(span.axis, c, s, span.after);
    }
    const glm::quat turned = TimesTurn(span.before, span.axis, c, s);
    return span.turnsAfter ? turned * span.after : turned;
}

// The pose of `clip`'s track `index` at `time`, from the spans `cursor` remembers.
[[gnu::always_inline]] inline void SampleTrack(const AnimationClip& clip, std::size_t index, float time,
                                               BonePose& pose, TrackCursor& cursor) {
    const AnimationTrack& track = clip.tracks[index];
    // Most tracks move one channel: the others are at rest without a look at their keys.
    pose.position =
        track.position.empty() ? glm::vec3(0.0f) : SampleKeys(track.position, time, cursor.position);
    if (track.rotation.empty()) {
        pose.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else if (index < clip.rotationSpans.size() &&
               clip.rotationSpans[index].size() == track.rotation.size()) {
        pose.rotation = SampleTurn(track.rotation, clip.rotationSpans[index], time, cursor.rotation);
    } else {
        pose.rotation = Euler(SampleKeys(track.rotation, time, cursor.rotation));
    }
    pose.scale = track.scale.empty() ? glm::vec3(1.0f) : SampleKeys(track.scale, time, cursor.scale);
}

// SampleTrack through the clip's shared samples: a moment another model sampled last is taken from
// there, which is the pose sampling it again gives.
[[gnu::always_inline]] inline void SampleTrackShared(const AnimationClip& clip, std::size_t index, float time,
                                                     BonePose& pose, TrackCursor& cursor) {
    if (index >= clip.sharedSamples.size()) {
        SampleTrack(clip, index, time, pose, cursor);
        return;
    }
    SharedSample& shared = clip.sharedSamples[index];
    if (shared.valid && BitwiseEqual(shared.time, time)) {
        pose = shared.pose;
        return;
    }
    SampleTrack(clip, index, time, pose, cursor);
    shared.valid = true;
    shared.time = time;
    shared.pose = pose;
}

}  // namespace engine::keys
