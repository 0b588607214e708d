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

}  // namespace

BonePose AnimationClip::Sample(const AnimationTrack& track, float time) {
    BonePose pose;
    pose.position = SampleChannel(track.position, time, glm::vec3(0.0f));
    if (!track.rotation.empty()) {
        pose.rotation = Euler(SampleChannel(track.rotation, time, glm::vec3(0.0f)));
    }
    pose.scale = SampleChannel(track.scale, time, glm::vec3(1.0f));
    return pose;
}

float AnimationClip::ClipTime(float playTime) const {
    if (playTime <= 0.0f) {
        return 0.0f;
    }
    if (!loop) {
        return std::min(playTime, length);
    }
    float wrapped = std::fmod(playTime, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

}  // namespace engine
