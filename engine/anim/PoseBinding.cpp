#include "engine/anim/PoseBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/anim/KeySampling.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether a channel gives one value at every time: no key, or keys all alike.
bool HoldsStill(const std::vector<AnimationKey>& keys) {
    return std::all_of(keys.begin(), keys.end(), [&keys](const AnimationKey& key) {
        return key.value.x == keys.front().value.x && key.value.y == keys.front().value.y &&
               key.value.z == keys.front().value.z;
    });
}

// engine::Normalize, the very same sums, inline: the call would cost the pose loop as much as the sums,
// since it has to set aside everything the loop holds in registers around it.
inline glm::quat NormalizeInline(const glm::quat& q) {
    const float length = std::sqrt(glm::dot(q, q));
    if (length < 1e-6f || !std::isfinite(length)) {
        return Identity();
    }
    return q / length;
}

// All three components +0: turning such an offset by any finite rotation gives +0 again.
bool IsPositiveZero(const glm::vec3& v) {
    return !std::signbit(v.x) && !std::signbit(v.y) && !std::signbit(v.z) && v.x == 0.0f && v.y == 0.0f &&
           v.z == 0.0f;
}

Transform* FindPart(Transform& under, std::string_view name) {
    for (Transform* child : under.Children()) {
        if (child->GetGameObject().Name() == name) {
            return child;
        }
    }
    for (Transform* child : under.Children()) {
        if (Transform* found = FindPart(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void Pose::Clear(std::size_t count) {
    bones.assign(count, BonePose{});
    active.assign(count, 0);
}

Pose Pose::Blend(const Pose& from, const Pose& to, float t) {
    Pose result;
    Blend(from, to, t, result);
    return result;
}

void Pose::Blend(const Pose& from, const Pose& to, float t, Pose& result) {
    std::size_t count = std::max(from.bones.size(), to.bones.size());
    // Only the bones blended below are read afterwards: the others are marked inactive.
    result.bones.resize(count);
    result.active.assign(count, 0);
    const BonePose rest;
    for (std::size_t i = 0; i < count; ++i) {
        bool hasFrom = i < from.active.size() && from.active[i];
        bool hasTo = i < to.active.size() && to.active[i];
        if (!hasFrom && !hasTo) {
            continue;
        }
        const BonePose& a = hasFrom ? from.bones[i] : rest;
        const BonePose& b = hasTo ? to.bones[i] : rest;
        result.bones[i].position = Lerp(a.position, b.position, t);
        result.bones[i].rotation = Slerp(a.rotation, b.rotation, t);
        result.bones[i].scale = Lerp(a.scale, b.scale, t);
        result.active[i] = 1;
    }
}

void PoseBinding::Bind(Transform& root, const SkeletonDefinition* skeleton) {
    Reset();
    _root = &root;
    _rootRef = Ref<Transform>(&root);
    _skeleton = skeleton;
}

void PoseBinding::Reset() {
    for (Bone& bone : _bones) {
        if (Transform* transform = bone.transform.Get(); transform != nullptr && bone.posed) {
            transform->SetLocalPosition(bone.restPosition);
            transform->SetLocalRotation(bone.restRotation);
            transform->SetLocalScale(bone.restScale);
        }
    }
    _bones.clear();
    _slotsByName.clear();
    ClearClipCache();
    _root = nullptr;
    _rootRef = nullptr;
    _skeleton = nullptr;
}

int PoseBinding::SlotFor(const std::string& trackName) {
    if (auto found = _slotsByName.find(trackName); found != _slotsByName.end()) {
        return found->second;
    }
    Transform* root = _rootRef.Get();
    Transform* part = nullptr;
    glm::vec3 pivot{0.0f};
    if (root == nullptr) {
        part = nullptr;
    } else if (trackName == ".") {
        part = root;
    } else if (_skeleton != nullptr) {
        if (const SkeletonBone* bone = _skeleton->FindBone(trackName)) {
            pivot = bone->pivot;
            for (const std::string& partName : bone->parts) {
                if ((part = FindPart(*root, partName)) != nullptr) {
                    break;
                }
            }
        }
    } else {
        part = FindPart(*root, trackName);
    }
    int slot = -1;
    if (part != nullptr) {
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            if (_bones[i].transform.Get() == part) {
                slot = static_cast<int>(i);
            }
        }
        if (slot < 0) {
            Bone bone;
            bone.transform = Ref<Transform>(part);
            bone.restPosition = part->LocalPosition();
            bone.restRotation = part->LocalRotation();
            bone.restScale = part->LocalScale();
            bone.pivot = pivot;
            // Worked out as the pose would: the same value every frame.
            bone.pivotOffset = bone.restRotation * (bone.restScale * bone.pivot);
            bone.pivotAtOrigin = IsPositiveZero(bone.pivotOffset);
            const glm::quat rest = bone.restRotation;
            bone.restUnturned = rest.w == 1.0f && rest.x == 0.0f && rest.y == 0.0f && rest.z == 0.0f;
            slot = static_cast<int>(_bones.size());
            _bones.push_back(bone);
        }
    }
    _slotsByName.emplace(trackName, slot);
    return slot;
}

const std::vector<int>& PoseBinding::SlotsFor(const AnimationClip& clip) {
    return BindingFor(clip).slots;
}

PoseBinding::ClipSlots& PoseBinding::LookUpBinding(const AnimationClip& clip) {
    // The map's nodes stay where they are as it grows, so the remembered entry stays valid.
    _lastClip = &clip;
    if (auto found = _clipSlots.find(&clip); found != _clipSlots.end()) {
        _lastSlots = &found->second;
        return found->second;
    }
    ClipSlots binding;
    const std::size_t tracks = clip.tracks.size();
    binding.slots.reserve(tracks);
    for (const AnimationTrack& track : clip.tracks) {
        binding.slots.push_back(SlotFor(track.bone));
    }
    binding.still.assign(tracks, 0);
    binding.cursors.assign(tracks, TrackCursor{});
    for (std::size_t i = 0; i < tracks; ++i) {
        const int slot = binding.slots[i];
        const AnimationTrack& track = clip.tracks[i];
        const bool alone = slot >= 0 && std::count(binding.slots.begin(), binding.slots.end(), slot) == 1;
        binding.still[i] =
            alone && HoldsStill(track.position) && HoldsStill(track.rotation) && HoldsStill(track.scale);
    }
    _lastSlots = &_clipSlots.emplace(&clip, std::move(binding)).first->second;
    return *_lastSlots;
}

void PoseBinding::Sample(const AnimationClip& clip, float time, Pose& pose) {
    ClipSlots& binding = BindingFor(clip);
    const std::vector<int>& slots = binding.slots;
    // Only the bones the clip moves are written; the others are marked inactive, and nothing reads
    // the pose of an inactive bone.
    const std::size_t count = _bones.size();
    if (pose.bones.size() != count) {
        pose.bones.resize(count);
    }
    if (pose.active.size() != count) {
        pose.active.resize(count);
    }
    std::fill(pose.active.begin(), pose.active.end(), char{0});
    const std::size_t tracks = clip.tracks.size();
    for (std::size_t i = 0; i < tracks; ++i) {
        if (const int slot = slots[i]; slot >= 0) {
            keys::SampleTrackShared(clip, i, time, pose.bones[slot], binding.cursors[i]);
            pose.active[slot] = 1;
        }
    }
}

inline void PoseBinding::Repose(Bone& bone, Transform& transform) {
    // Most often nothing moved the part: reading its values first is cheaper than handing them over
    // to be compared, and a value written again changes nothing either way.
    if (!SameBits(transform.LocalRotation(), bone.appliedRotation)) {
        transform.SetLocalRotation(bone.appliedRotation);
    }
    if (!SameBits(transform.LocalPosition(), bone.appliedPosition)) {
        transform.SetLocalPosition(bone.appliedPosition);
    }
    if (!SameBits(transform.LocalScale(), bone.appliedScale)) {
        transform.SetLocalScale(bone.appliedScale);
    }
}

void PoseBinding::PutAtRest(Bone& bone, Transform& transform) {
    transform.SetLocalPosition(bone.restPosition);
    transform.SetLocalRotation(bone.restRotation);
    transform.SetLocalScale(bone.restScale);
    bone.posed = false;
}

// Inlined into each loop that poses bones: it runs for every animated part of every model each frame.
[[gnu::always_inline]] inline void PoseBinding::ApplyBone(Bone& bone, Transform& transform,
                                                          const BonePose& delta) {
    const bool posed = bone.posed;
    const bool sameRotation = posed && SameBits(delta.rotation, bone.applied.rotation);
    const bool samePosition = posed && SameBits(delta.position, bone.applied.position);
    // The turn is taken in the parent's space about the bone's pivot, so a shoulder swings the
    // arm and a rotated part (a fuselage laid along z) still banks about the model's axes.
    if (!sameRotation) {
        // Times a rest of (1, 0, 0, 0) every product but one of each component is a zero, which
        // leaves the same values.
        bone.appliedRotation =
            NormalizeInline(bone.restUnturned ? delta.rotation : delta.rotation * bone.restRotation);
        if (!bone.pivotAtOrigin) {
            bone.turnedPivot = delta.rotation * bone.pivotOffset;
        }
        bone.applied.rotation = delta.rotation;
    }
    if (!samePosition || (!sameRotation && !bone.pivotAtOrigin)) {
        // Turning an offset of exact zeros gives exact zeros, and taking those away changes nothing.
        const glm::vec3 moved = bone.restPosition + delta.position + bone.pivotOffset;
        bone.appliedPosition = bone.pivotAtOrigin ? moved : moved - bone.turnedPivot;
        bone.applied.position = delta.position;
    }
    if (!posed || !SameBits(delta.scale, bone.applied.scale)) {
        bone.appliedScale = bone.restScale * delta.scale;
        bone.applied.scale = delta.scale;
    }
    // Written every time: whatever else moved the part in between is put right, as by any pose.
    transform.SetLocalRotation(bone.appliedRotation);
    transform.SetLocalPosition(bone.appliedPosition);
    transform.SetLocalScale(bone.appliedScale);
    bone.posed = true;
}

void PoseBinding::Apply(const Pose& pose) {
    _posedBy = nullptr;
    const std::size_t count = _bones.size();
    const std::size_t known = std::min(count, pose.active.size());
    for (std::size_t i = 0; i < count; ++i) {
        Bone& bone = _bones[i];
        Transform* transform = bone.transform.Get();
        if (transform == nullptr) {
            continue;
        }
        if (i < known && pose.active[i]) {
            ApplyBone(bone, *transform, pose.bones[i]);
        } else if (bone.posed) {
            PutAtRest(bone, *transform);
        }
    }
}

void PoseBinding::ApplyBlend(const Pose& from, const Pose& to, float t) {
    _posedBy = nullptr;
    const BonePose rest;
    BonePose blended;
    const std::size_t count = _bones.size();
    for (std::size_t i = 0; i < count; ++i) {
        Bone& bone = _bones[i];
        Transform* transform = bone.transform.Get();
        if (transform == nullptr) {
            continue;
        }
        const bool hasFrom = i < from.active.size() && from.active[i];
        const bool hasTo = i < to.active.size() && to.active[i];
        if (!hasFrom && !hasTo) {
            if (bone.posed) {
                PutAtRest(bone, *transform);
            }
            continue;
        }
        // As Pose::Blend works it out.
        const BonePose& a = hasFrom ? from.bones[i] : rest;
        const BonePose& b = hasTo ? to.bones[i] : rest;
        blended.position = Lerp(a.position, b.position, t);
        // Between two rests (parts that only move or scale) the blend is the rest itself: its w is
        // (1 - t) + t, which rounds to exactly 1 for every t in [0, 1], and its x, y and z stay +0.
        blended.rotation = SameBits(a.rotation, rest.rotation) && SameBits(b.rotation, rest.rotation)
                               ? rest.rotation
                               : Slerp(a.rotation, b.rotation, t);
        blended.scale = Lerp(a.scale, b.scale, t);
        ApplyBone(bone, *transform, blended);
    }
}

void PoseBinding::ApplyClip(const AnimationClip& clip, float time) {
    ClipSlots& binding = BindingFor(clip);
    const std::vector<int>& slots = binding.slots;
    const std::size_t tracks = clip.tracks.size();
    BonePose delta;
    if (_posedBy == &clip && SameBits(time, _posedTime)) {
        // The same clip at the same moment (a clip that ended holding its last frame): every track
        // gives what its bone holds already, and only what other code moved needs putting back.
        for (std::size_t i = 0; i < tracks; ++i) {
            if (const int slot = slots[i]; slot >= 0) {
                Bone& bone = _bones[slot];
                if (Transform* transform = bone.transform.Get(); transform != nullptr && bone.posed) {
                    Repose(bone, *transform);
                }
            }
        }
        return;
    }
    if (_posedBy == &clip) {
        // The same clip as last time: it poses the same bones, and no other bone is posed.
        _posedTime = time;
        for (std::size_t i = 0; i < tracks; ++i) {
            if (const int slot = slots[i]; slot >= 0) {
                Bone& bone = _bones[slot];
                if (Transform* transform = bone.transform.Get()) {
                    if (binding.still[i] && bone.posed) {
                        Repose(bone, *transform);
                        continue;
                    }
                    keys::SampleTrackShared(clip, i, time, delta, binding.cursors[i]);
                    ApplyBone(bone, *transform, delta);
                }
            }
        }
        return;
    }
    if (++_applyCount == 0) {
        // Wrapped after four billion calls: no bone may look touched by this one.
        for (Bone& bone : _bones) {
            bone.touched = 0;
        }
        _applyCount = 1;
    }
    for (std::size_t i = 0; i < tracks; ++i) {
        const int slot = slots[i];
        if (slot < 0) {
            continue;
        }
        Bone& bone = _bones[slot];
        bone.touched = _applyCount;
        if (Transform* transform = bone.transform.Get()) {
            // A later track of the same bone wins, as it does in a sampled pose.
            keys::SampleTrackShared(clip, i, time, delta, binding.cursors[i]);
            ApplyBone(bone, *transform, delta);
        }
    }
    for (Bone& bone : _bones) {
        if (bone.posed && bone.touched != _applyCount) {
            if (Transform* transform = bone.transform.Get()) {
                PutAtRest(bone, *transform);
            }
        }
    }
    _posedBy = &clip;
    _posedTime = time;
}

void PoseBinding::ApplyRest() {
    _posedBy = nullptr;
    for (Bone& bone : _bones) {
        if (bone.posed) {
            if (Transform* transform = bone.transform.Get()) {
                PutAtRest(bone, *transform);
            }
        }
    }
}

void PoseBinding::CapturePose(Pose& pose) const {
    const std::size_t count = _bones.size();
    pose.bones.resize(count);
    pose.active.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Bone& bone = _bones[i];
        pose.active[i] = bone.posed ? 1 : 0;
        if (bone.posed) {
            pose.bones[i] = bone.applied;
        }
    }
}

}  // namespace engine
