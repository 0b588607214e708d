#pragma once
// Position, rotation and scale of a GameObject, relative to its parent; the tree of objects.
// Convention: y up, +z forward, +x right, left-handed.

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position) {
        if (!SameBits(_localPosition, position)) {
            _localPosition = position;
            MarkWorldDirty();
        }
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation) {
        if (!SameBits(_localRotation, rotation)) {
            _localRotation = rotation;
            MarkWorldDirty();
        }
    }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale) {
        if (!SameBits(_localScale, scale)) {
            _localScale = scale;
            _flat = scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f;
            MarkWorldDirty();
        }
    }

    // The world pose is read far more often than it changes, so a clean one is read in place.
    glm::vec3 Position() const {
        if (_parent == nullptr) {
            return _localPosition;
        }
        UpdateWorld();
        return FirstThree(_worldPosition);
    }
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const {
        if (_parent == nullptr) {
            return _localRotation;
        }
        UpdateWorld();
        return _worldRotation;
    }
    void SetRotation(glm::quat rotation);
    // The world scale, ignoring the skew that rotated, non-uniformly scaled parents make.
    glm::vec3 LossyScale() const {
        if (_parent == nullptr) {
            return _localScale;
        }
        UpdateWorld();
        return FirstThree(_lossyScale);
    }
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    // Rotation only, no scale.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;

    glm::vec3 Forward() const;  // rotation * (0, 0, 1)
    glm::vec3 Right() const;    // rotation * (1, 0, 0)
    glm::vec3 Up() const;       // rotation * (0, 1, 0)
    // Turns +z toward the target, keeping +y as close to `worldUp` as it can.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    void Translate(glm::vec3 worldOffset) { SetPosition(Position() + worldOffset); }

    // The tree. Children are ordered; the UI draws later siblings on top and gives them taps first.
    Transform* Parent() const { return _parent; }
    // Moves under `parent` (nullptr: a root). With worldPositionStays the world pose is kept, else the
    // local one. Refused (with an error line) when `parent` is this transform or one of its children.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // The first direct child with that name; a '/' path walks down ("Panel/Button").
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Among the parent's children, or among the scene's roots.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Scene;

    // Four float lanes, the form engine/math/Lanes.h computes a pose in; its vector code stays in
    // Transform.cpp, out of every file that only reads a pose.
    using F4 = float __attribute__((vector_size(16)));
    static glm::vec3 FirstThree(F4 lanes) {
        glm::vec3 v;
        std::memcpy(static_cast<void*>(&v), &lanes, sizeof(v));
        return v;
    }

    // A value written again bit for bit changes nothing, so it leaves the cached world pose alone.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    std::vector<Transform*>& Siblings() const;
    // The world pose below a changed transform is stale. A dirty transform has only dirty
    // descendants (a pose is brought up to date parent first), so the walk stops at the first one.
    void MarkWorldDirty() {
        if (!_worldDirty) {
            MarkTreeDirty();
        }
    }
    void MarkTreeDirty();
    // Kept out of line so that marking a transform with no clean child costs only the check.
    [[gnu::noinline]] void MarkChildrenDirty();
    // Brings the cached world position, rotation and scale up to date, parents first.
    void UpdateWorld() const {
        if (_worldDirty) {
            RebuildWorld();
        }
    }
    void RebuildWorld() const;
    // The same, and the world map's linear part, which only children and point maps need.
    void UpdateLinear() const;
    // The exact inverse walk up the chain, which maps a zero-scaled axis to 0 instead of dividing.
    glm::vec3 InverseTransformPointByChain(glm::vec3 worldPoint) const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // The object's first UI rect, which registers itself here so that layout finds it without a
    // search; the scene lets go of it before a destroyed one is freed.
    Component* _rect = nullptr;
    bool _hadRect = false;

    // The world pose, computed on demand and kept until this transform or one above it changes.
    // The linear part and the position map local points to world ones; the rotation and the lossy
    // scale are the products down the chain.
    mutable glm::mat3 _worldLinear{1.0f};
    mutable glm::mat3 _worldInverse{1.0f};
    // The position and the scale fill three lanes of four, so that a chain composes them without
    // unpacking.
    mutable F4 _worldPosition{0.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable F4 _lossyScale{1.0f, 1.0f, 1.0f, 0.0f};
    mutable bool _worldDirty = true;
    // Some axis of the local scale is zero; kept with the scale, which seldom changes.
    bool _flat = false;
    // How many children may have a clean world pose (never fewer than do): marking stops once it
    // has found them all, so a bone re-posed every frame under one whose children nobody reads
    // marks nothing below it, and one with a single clean child looks no further than that child.
    mutable int _cleanChildren = 0;
    mutable bool _linearDirty = true;
    mutable bool _inverseDirty = true;
    // No parent above scales unevenly under a turn, so the world map is the world rotation times
    // the lossy scale, with no skew.
    mutable bool _skewFree = true;
    // Some scale on the chain is zero: the world map has no inverse.
    mutable bool _singular = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"
