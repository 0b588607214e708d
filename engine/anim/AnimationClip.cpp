#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::vec3 SampleChannel(const std::vector<AnimationKey>& keys, float time, glm::vec3 rest) {
    if (keys.empty()) {
        return rest;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& key) { return t < key.time; });
    auto previous = next - 1;
    float span = next->time - previous->time;
    float t = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return LerpUnclamped(previous->value, next->value, t);
}

// Whether q is (1, 0, 0, 0): multiplying by it gives the other factor, up to the sign of a zero.
bool IsIdentity(const glm::quat& q) {
    return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

std::vector<RotationSpan> PrepareSpans(const std::vector<AnimationKey>& rotation) {
    std::vector<RotationSpan> rotationSpans(rotation.size());
    const glm::vec3 axes[3] = {kRight, kUp, kForward};
    for (std::size_t i = 0; i < rotation.size(); ++i) {
        RotationSpan& span = rotationSpans[i];
        const glm::vec3 from = rotation[i].value;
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
        if (moving > 1 || std::fabs(change[axis == 3 ? 0 : axis]) >= 180.0f) {
            continue;  // several axes at once, or a long swing: the angles are interpolated
        }
        span.axis = axis;
        // Euler(x, y, z) = yaw(y) * pitch(x) * roll(z).
        const glm::quat yaw = AngleAxis(from.y, axes[1]);
        const glm::quat pitch = AngleAxis(from.x, axes[0]);
        const glm::quat roll = AngleAxis(from.z, axes[2]);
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

// p * turn and turn * q for a turn of cosine c and sine s (of the half angle) about axis 0, 1 or 2:
// the quaternion products with their terms of the turn's zero components left out, which gives the
// same values.
glm::quat TimesTurn(const glm::quat& p, int axis, float c, float s) {
    switch (axis) {
        case 0:
            return {p.w * c - p.x * s, p.w * s + p.x * c, p.y * c + p.z * s, p.z * c - p.y * s};
        case 1:
            return {p.w * c - p.y * s, p.x * c - p.z * s, p.w * s + p.y * c, p.z * c + p.x * s};
        default:
            return {p.w * c - p.z * s, p.x * c + p.y * s, p.y * c - p.x * s, p.w * s + p.z * c};
    }
}

glm::quat TurnTimes(int axis, float c, float s, const glm::quat& q) {
    switch (axis) {
        case 0:
            return {c * q.w - s * q.x, c * q.x + s * q.w, c * q.y - s * q.z, c * q.z + s * q.y};
        case 1:
            return {c * q.w - s * q.y, c * q.x + s * q.z, c * q.y + s * q.w, c * q.z - s * q.x};
        default:
            return {c * q.w - s * q.z, c * q.x - s * q.y, c * q.y + s * q.x, c * q.z + s * q.w};
    }
}

// Euler(degrees) as the math library works it out, yaw(y) * pitch(x) * roll(z), with the products of
// the turns' zero components left out: the same values.
glm::quat EulerTurn(const glm::vec3& degrees) {
    const float halfX = degrees.x * kDeg2Rad * 0.5f;
    const float halfY = degrees.y * kDeg2Rad * 0.5f;
    const float halfZ = degrees.z * kDeg2Rad * 0.5f;
    const float sx = std::sin(halfX);
    const float cx = std::cos(halfX);
    const float sy = std::sin(halfY);
    const float cy = std::cos(halfY);
    const float sz = std::sin(halfZ);
    const float cz = std::cos(halfZ);
    const glm::quat yawPitch(cy * cx, cy * sx, sy * cx, -(sy * sx));
    return TimesTurn(yawPitch, 2, cz, sz);
}

glm::quat SampleRotation(const std::vector<AnimationKey>& rotation, const std::vector<RotationSpan>* spans,
                         float time) {
    if (spans == nullptr || spans->size() != rotation.size()) {
        return Euler(SampleChannel(rotation, time, glm::vec3(0.0f)));
    }
    std::size_t i = 0;
    float t = 0.0f;
    if (time <= rotation.front().time) {
        i = 0;
    } else if (time >= rotation.back().time) {
        i = rotation.size() - 1;
    } else {
        auto next = std::upper_bound(rotation.begin(), rotation.end(), time,
                                     [](float at, const AnimationKey& key) { return at < key.time; });
        i = static_cast<std::size_t>(next - rotation.begin()) - 1;
        const float span = next->time - rotation[i].time;
        t = span > 0.0f ? (time - rotation[i].time) / span : 1.0f;
    }
    const RotationSpan& span = (*spans)[i];
    if (span.axis == 3) {
        return span.before;
    }
    if (span.axis < 0) {
        const glm::vec3 from = rotation[i].value;
        const glm::vec3 to = i + 1 < rotation.size() ? rotation[i + 1].value : from;
        return EulerTurn(LerpUnclamped(from, to, t));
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

void SampleWith(const AnimationTrack& track, const std::vector<RotationSpan>* spans, float time,
                BonePose& pose) {
    // Most tracks move one channel: the others are at rest without a look at their keys.
    pose.position =
        track.position.empty() ? glm::vec3(0.0f) : SampleChannel(track.position, time, glm::vec3(0.0f));
    pose.rotation = track.rotation.empty() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                           : SampleRotation(track.rotation, spans, time);
    pose.scale = track.scale.empty() ? glm::vec3(1.0f) : SampleChannel(track.scale, time, glm::vec3(1.0f));
}

BonePose SampleWith(const AnimationTrack& track, const std::vector<RotationSpan>* spans, float time) {
    BonePose pose;
    SampleWith(track, spans, time, pose);
    return pose;
}

}  // namespace

BonePose AnimationClip::Sample(const AnimationTrack& track, float time) {
    return SampleWith(track, nullptr, time);
}

BonePose AnimationClip::SampleTrack(std::size_t index, float time) const {
    const AnimationTrack& track = tracks[index];
    return SampleWith(track, index < rotationSpans.size() ? &rotationSpans[index] : nullptr, time);
}

void AnimationClip::SampleTrack(std::size_t index, float time, BonePose& pose) const {
    const AnimationTrack& track = tracks[index];
    SampleWith(track, index < rotationSpans.size() ? &rotationSpans[index] : nullptr, time, pose);
}

void AnimationClip::Prepare() {
    rotationSpans.clear();
    rotationSpans.reserve(tracks.size());
    for (const AnimationTrack& track : tracks) {
        rotationSpans.push_back(PrepareSpans(track.rotation));
    }
}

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
