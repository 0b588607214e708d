#pragma once
// Ties clip tracks to the transforms of a model's parts and writes poses on top of their rest poses.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/SkeletonDefinition.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// The pose of every bound bone; a bone that is not `active` goes back to its rest pose.
struct Pose {
    std::vector<BonePose> bones;
    std::vector<char> active;

    void Clear(std::size_t count);
    // Room for `count` bones, so later poses of that size take no allocation.
    void Reserve(std::size_t count) {
        bones.reserve(count);
        active.reserve(count);
    }
    // From `from` toward `to` by t in [0, 1]; a bone missing on one side blends with its rest pose.
    static Pose Blend(const Pose& from, const Pose& to, float t);
    // The same into `result`, reusing its storage; `result` is neither `from` nor `to`.
    static void Blend(const Pose& from, const Pose& to, float t, Pose& result);
};

class PoseBinding {
public:
    // Binds under `root`. With a skeleton, track names are its bones; without one they are part names.
    // The track name "." always means the root itself. Bones already posed go back to rest first.
    void Bind(Transform& root, const SkeletonDefinition* skeleton);
    // Puts every posed bone back at rest and forgets the bindings.
    void Reset();
    bool IsBound() const { return _root != nullptr; }

    // The bone of each track of the clip (-1 where the model has no such part).
    const std::vector<int>& SlotsFor(const AnimationClip& clip);
    // Forget the per-clip lookups (call when the clips that play may have been freed).
    void ClearClipCache() {
        _clipSlots.clear();
        _lastClip = nullptr;
        _lastSlots = nullptr;
        _posedBy = nullptr;
    }
    std::size_t BoneCount() const { return _bones.size(); }

    // The clip's pose at `time` into `pose` (sized to the bone count).
    void Sample(const AnimationClip& clip, float time, Pose& pose);
    void Apply(const Pose& pose);
    // Sample then Apply without the pose in between: the clip's bones take its pose at `time`, the
    // others go back to rest.
    void ApplyClip(const AnimationClip& clip, float time);
    // Apply of Pose::Blend(from, to, t) without the blended pose in between.
    void ApplyBlend(const Pose& from, const Pose& to, float t);
    // Apply of a pose with no bone in it: every posed bone goes back to rest.
    void ApplyRest();
    // The pose the bones hold now, as the last Apply or ApplyClip wrote it, into `pose`.
    void CapturePose(Pose& pose) const;

private:
    struct Bone {
        Ref<Transform> transform;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        glm::vec3 pivot{0.0f};
        // The pivot's place in the parent's space at rest, and whether that is exactly the origin (then
        // a turn moves the part nowhere).
        glm::vec3 pivotOffset{0.0f};
        bool pivotAtOrigin = true;
        bool restUnturned = true;  // the rest rotation is (1, 0, 0, 0): a turn on it is the turn itself
        bool posed = false;
        // While posed: the offsets last applied and what they made. Many bones hold an offset for
        // frames on end (a clip that moves only a part's position, a key held), and the same offset
        // makes the same local values again.
        BonePose applied;
        // The pivot offset turned by `applied.rotation`, kept while that turn holds: a clip that moves
        // only a part's position moves it by the same turned pivot every frame.
        glm::vec3 turnedPivot{0.0f};
        glm::quat appliedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 appliedPosition{0.0f};
        glm::vec3 appliedScale{1.0f};
        std::uint32_t touched = 0;  // the ApplyClip call that last posed it
    };

    int SlotFor(const std::string& trackName);
    // What one clip's tracks bind to.
    struct ClipSlots {
        std::vector<int> slots;  // the bone of each track, -1 for none
        // Per track: every channel holds one value the whole clip long, and no other track poses its
        // bone. Such a bone, posed by the clip last time, holds its pose already.
        std::vector<char> still;
        // Per track: the key spans its last sampling found, where the next one starts looking.
        std::vector<TrackCursor> cursors;
    };

    ClipSlots& BindingFor(const AnimationClip& clip) {
        return &clip == _lastClip ? *_lastSlots : LookUpBinding(clip);
    }
    ClipSlots& LookUpBinding(const AnimationClip& clip);
    static void ApplyBone(Bone& bone, Transform& transform, const BonePose& delta);
    // Writes the pose the bone holds again, putting right whatever else moved the part.
    static void Repose(Bone& bone, Transform& transform);
    static void PutAtRest(Bone& bone, Transform& transform);

    Transform* _root = nullptr;
    Ref<Transform> _rootRef;
    const SkeletonDefinition* _skeleton = nullptr;
    std::vector<Bone> _bones;
    std::unordered_map<std::string, int> _slotsByName;
    std::unordered_map<const AnimationClip*, ClipSlots> _clipSlots;
    // The clip asked for last, which is most often the one asked for next.
    const AnimationClip* _lastClip = nullptr;
    ClipSlots* _lastSlots = nullptr;
    std::uint32_t _applyCount = 0;
    // The clip whose bones are the only posed ones, as the last ApplyClip left them; nullptr after
    // anything else posed or freed bones.
    const AnimationClip* _posedBy = nullptr;
    float _posedTime = 0.0f;  // the clip time `_posedBy` was posed at
};

}  // namespace engine
