/*
 * Samples a clip's tracks and does beforehand the key work that sampling would otherwise repeat.
 * Prepare turns the rotation keys of each track into spans through PrepareSpans, and the
 * SampleTrack overloads hand the clip with those spans to keys::SampleTrack, while the static
 * Sample works from the raw keys. ClipTime maps play time to a moment within the clip for the
 * caller to sample at. Prepare has to run again after a change of keys, since the spans hold
 * values worked out from them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/KeySampling.h"

namespace engine {

namespace {

using keys::IsIdentity;

std::vector<RotationSpan> PrepareSpans(const std::vector<AnimationKey>& rotation) {
    std::vector<RotationSpan> rotationSpans(rotation.size());
    const glm::vec3 axes[3] = {kRight, kUp, kForward};
    for (std::size_t i = 0; i < rotation.size(); ++i) {
        RotationSpan& span = rotationSpans[i];
        const glm::vec3 from = rotation[i].value;
        // The last key has no successor, so it is paired with itself: the change is 0, axis stays
        // 3 and the span holds that key's turn.
        const glm::vec3 to = i + 1 < rotation.size() ? rotation[i + 1].value : from;
        const glm::vec3 change = to - from;
        int moving = 0;
        int axis = 3;
        for (int a = 0; a < 3; ++a) {
            if (change[a] != 0.0f) {
                ++moving;
                axis = a;
            }
        }
        // With no axis moving, 3 is no valid index, so change[0], which is 0 then, stands in. A y
        // pair 0 to 360 moves one axis but reaches the limit: span.axis stays -1, with x and z
        // steady (bits 1 and 4, steadyAxes 5).
        if (moving > 1 || std::fabs(change[axis == 3 ? 0 : axis]) >= 180.0f) {
            // Several axes at once, or a long swing: the angles are interpolated. An angle that does
            // not change interpolates to the same value at every moment of the span, the one it has
            // at its start.
            const glm::vec3 start = LerpUnclamped(from, to, 0.0f);
            for (int a = 0; a < 3; ++a) {
                if (BitwiseEqual(change[a], 0.0f) && std::isfinite(from[a])) {
                    span.steadyAxes = static_cast<std::uint8_t>(span.steadyAxes | (1u << a));
                    keys::HalfTurn(start[a], span.steadySin[a], span.steadyCos[a]);
                }
            }
            continue;
        }
        span.axis = axis;
        // Euler(x, y, z) = yaw(y) * pitch(x) * roll(z).
        const glm::quat yaw = AngleAxis(from.y, axes[1]);
        const glm::quat pitch = AngleAxis(from.x, axes[0]);
        const glm::quat roll = AngleAxis(from.z, axes[2]);
        // The moving axis is left out of the stored factors. A y turn comes first in the product,
        // so before stays the identity.
        switch (axis) {
            case 0:
                span.before = yaw;
                span.after = roll;
                break;
            case 1:
                span.after = pitch * roll;
                break;
            case 2:
                span.before = yaw * pitch;
                break;
            default:
                span.before = yaw * pitch * roll;
                break;
        }
        if (axis < 3) {
            span.fromDegrees = from[axis];
            span.changeDegrees = to[axis] - from[axis];
            span.turnsBefore = !IsIdentity(span.before);
            span.turnsAfter = !IsIdentity(span.after);
        }
    }
    return rotationSpans;
}

}  // namespace

BonePose AnimationClip::Sample(const AnimationTrack& track, float time) {
    // Converted from the interpolated angles, with no prepared spans.
    BonePose pose;
    TrackCursor cursor;
    if (!track.position.empty()) {
        pose.position = keys::SampleKeys(track.position, time, cursor.position);
    }
    if (!track.rotation.empty()) {
        pose.rotation = Euler(keys::SampleKeys(track.rotation, time, cursor.rotation));
    }
    if (!track.scale.empty()) {
        pose.scale = keys::SampleKeys(track.scale, time, cursor.scale);
    }
    return pose;
}

BonePose AnimationClip::SampleTrack(std::size_t index, float time) const {
    BonePose pose;
    SampleTrack(index, time, pose);
    return pose;
}

void AnimationClip::SampleTrack(std::size_t index, float time, BonePose& pose) const {
    TrackCursor cursor;
    keys::SampleTrack(*this, index, time, pose, cursor);
}

void AnimationClip::SampleTrack(std::size_t index, float time, BonePose& pose, TrackCursor& cursor) const {
    keys::SampleTrack(*this, index, time, pose, cursor);
}

void AnimationClip::Prepare() {
    rotationSpans.clear();
    rotationSpans.reserve(tracks.size());
    for (const AnimationTrack& track : tracks) {
        rotationSpans.push_back(PrepareSpans(track.rotation));
    }
    // The fresh entries are marked not valid, which drops poses sampled from the old keys.
    sharedSamples.assign(tracks.size(), SharedSample{});
}

// For a length of 2, a play time of 5 gives 1 when looping and 2 otherwise; exactly 2 gives 0 when
// looping.
float AnimationClip::ClipTime(float playTime) const {
    if (playTime <= 0.0f) {
        return 0.0f;
    }
    if (playTime < length) {
        return playTime;  // within the first pass, looping or not
    }
    if (!loop) {
        return std::min(playTime, length);
    }
    float wrapped = std::fmod(playTime, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

}  // namespace engine
