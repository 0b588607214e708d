/*
 * Holds a tree of poses: setters change local values, and world values are rebuilt when next
 * needed. RebuildWorld brings the parent up to date first, so a clean transform has clean
 * ancestors, and marking can skip a subtree with no clean children. Chains without skew work from
 * position, rotation and scale, while skewed ones also need the 3x3 matrix that UpdateLinear fills
 * on demand. SetPosition and SetRotation convert world values into the parent's space, and
 * SetParent uses them to keep a pose across a move.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Lanes.h"

namespace engine {

namespace {

// Gives 0 on an axis whose divisor is 0, so the result stays finite: (6, 5, 4) by (2, 0, 4) is (3,
// 0, 1).
glm::vec3 SafeDivide(glm::vec3 value, glm::vec3 by) {
    glm::vec3 result(0.0f);
    for (int i = 0; i < 3; ++i) {
        result[i] = by[i] != 0.0f ? value[i] / by[i] : 0.0f;
    }
    return result;
}

}  // namespace

// Expects a clean pose, because the decrement takes back the one count RebuildWorld added to the
// parent; a call on a dirty pose would leave the count too low.
void Transform::MarkTreeDirty() {
    _worldDirty = true;
    // A clean pose was built under the parent it has now (a transform leaves its parent dirty).
    if (_parent != nullptr) {
        --_parent->_cleanChildren;
    }
    if (_cleanChildren > 0) {
        MarkChildrenDirty();
    }
}

void Transform::MarkChildrenDirty() {
    for (Transform* child : _children) {
        // Marking a clean child lowers the count, so the walk ends right after the last clean one.
        if (_cleanChildren <= 0) {
            break;
        }
        child->MarkWorldDirty();
    }
    // Every child is dirty now, including any a count left over from a child taken away clean.
    _cleanChildren = 0;
}

void Transform::RebuildWorld() const {
    const bool flat = _flat;
    if (_parent != nullptr) {
        const Transform& parent = *_parent;
        parent.UpdateWorld();
        ++parent._cleanChildren;
        // Under an unskewed parent a point is turned and scaled as the parent's own pose says;
        // only a skewed one needs its whole matrix.
        const lanes::F4 turn = lanes::Load(parent._worldRotation);
        const lanes::F4 scale = parent._lossyScale;
        if (parent._skewFree) {
            // Scale, then turn, then offset: under a parent at (10, 0, 0) with scale 2 and a 90
            // degree turn about z, local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2,
            // 0).
            _worldPosition = parent._worldPosition + lanes::Rotate(turn, scale * lanes::Load(_localPosition));
        } else {
            parent.UpdateLinear();
            _worldPosition =
                lanes::Load(parent._worldLinear * _localPosition + lanes::ToVec3(parent._worldPosition));
        }
        _worldRotation = lanes::ToQuat(lanes::Multiply(turn, lanes::Load(_localRotation)));
        _lossyScale = scale * lanes::Load(_localScale);
        _singular = flat || parent._singular;
        // An even scale commutes with any turn below it, and an unturned child adds no skew.
        const lanes::F4 parentScale = parent._lossyScale;
        // Skew comes from an uneven scale above a turned child: under scale (2, 1, 1), a child
        // turned 45 degrees about z gets x and y axes of about (1.41, 0.71) and (-1.41, 0.71), no
        // longer at right angles. Once lost, the flag stays false for everything below.
        _skewFree =
            parent._skewFree && ((parentScale[0] == parentScale[1] && parentScale[1] == parentScale[2]) ||
                                 _localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        _worldPosition = lanes::Load(_localPosition);
        _worldRotation = _localRotation;
        _lossyScale = lanes::Load(_localScale);
        _singular = flat;
        _skewFree = true;
    }
    _linearDirty = true;
    _inverseDirty = true;
    _worldDirty = false;
}

void Transform::UpdateLinear() const {
    UpdateWorld();
    if (!_linearDirty) {
        return;
    }
    // A skewed pose cannot be written as one turn and one scale, so its local part is multiplied
    // onto the parent's matrix instead.
    const bool chained = _parent != nullptr && !_skewFree;
    glm::mat3 linear = glm::mat3_cast(chained ? _localRotation : _worldRotation);
    const glm::vec3 scale = chained ? _localScale : lanes::ToVec3(_lossyScale);
    linear[0] *= scale.x;
    linear[1] *= scale.y;
    linear[2] *= scale.z;
    // A skewed chain keeps the whole product.
    if (chained) {
        _parent->UpdateLinear();
        _worldLinear = _parent->_worldLinear * linear;
    } else {
        _worldLinear = linear;
    }
    _linearDirty = false;
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(glm::quat rotation) {
    if (_parent == nullptr) {
        SetLocalRotation(glm::normalize(rotation));
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    const glm::quat inverse = glm::inverse(_parent->Rotation());
    SetLocalRotation(
        glm::normalize(lanes::ToQuat(lanes::Multiply(lanes::Load(inverse), lanes::Load(rotation)))));
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::mat4 Transform::LocalToWorld() const {
    UpdateLinear();
    glm::mat4 matrix(_worldLinear);
    matrix[3] = glm::vec4(lanes::ToVec3(_worldPosition), 1.0f);
    return matrix;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    UpdateWorld();
    if (_skewFree) {
        return lanes::ToVec3(_worldPosition + lanes::Rotate(lanes::Load(_worldRotation),
                                                            _lossyScale * lanes::Load(localPoint)));
    }
    UpdateLinear();
    return _worldLinear * localPoint + lanes::ToVec3(_worldPosition);
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    UpdateWorld();
    if (_singular) {
        return InverseTransformPointByChain(worldPoint);
    }
    // Kept until the pose changes: a child placed in world terms every frame under a parent that
    // stands still needs only the product.
    if (_inverseDirty) {
        if (_skewFree) {
            // The inverse of a turn and a scale: the turn transposed, each row divided by its scale.
            _worldInverse = glm::transpose(glm::mat3_cast(_worldRotation));
            // The matrix is stored by columns, so dividing each column by the whole scale vector
            // divides row 0 by x, row 1 by y and row 2 by z.
            for (int column = 0; column < 3; ++column) {
                _worldInverse[column] /= lanes::ToVec3(_lossyScale);
            }
        } else {
            UpdateLinear();
            _worldInverse = glm::inverse(_worldLinear);
        }
        _inverseDirty = false;
    }
    return _worldInverse * (worldPoint - lanes::ToVec3(_worldPosition));
}

// Undoes one local pose at a time from the root down, for chains whose combined matrix has no
// inverse.
glm::vec3 Transform::InverseTransformPointByChain(glm::vec3 worldPoint) const {
    const glm::vec3 inParent =
        _parent != nullptr ? _parent->InverseTransformPointByChain(worldPoint) : worldPoint;
    // A zero scale axis maps everything to 0 on that axis instead of dividing by zero.
    return SafeDivide(glm::inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const {
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 direction = target - Position();
    // Closer than about 1e-6 there is no usable direction, so the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    SetRotation(engine::LookRotation(direction, worldUp));
}

std::vector<Transform*>& Transform::Siblings() const {
    return _parent != nullptr ? _parent->_children : GetGameObject().GetScene()._roots;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return true;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("'" + GetGameObject().Name() + "' cannot become a child of itself or of its own child");
        return false;
    }
    // Read before the parent changes, since these values are rebuilt through it.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();

    // Marked while still under the old parent, which counts its clean children.
    MarkWorldDirty();
    // Siblings follows the current parent, so this call edits the old list and the one after the
    // assignment edits the new list.
    std::erase(Siblings(), this);
    _parent = parent;
    Siblings().push_back(this);

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        SetLocalScale(parent != nullptr ? SafeDivide(scale, parent->LossyScale()) : scale);
    }
    GameObject& object = GetGameObject();
    if (!object._destroyed) {
        object.GetScene().RefreshActive(object,
                                        parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
    }
    return true;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? _children[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view name) const {
    const std::size_t slash = name.find('/');
    // Takes one name per level: "arm/hand" finds the child "arm", then "hand" among its children.
    // The first child with a matching name decides, so a later sibling of the same name is not
    // tried.
    const std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (child->GetGameObject().Name() == head) {
            return slash == std::string_view::npos ? child : child->Find(name.substr(slash + 1));
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() {
    Transform* at = this;
    while (at->_parent != nullptr) {
        at = at->_parent;
    }
    return *at;
}

int Transform::SiblingIndex() const {
    const auto& siblings = Siblings();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    // Removed first, so the index counts the other siblings: in A, B, C, moving A to 1 gives B, A,
    // C, and a larger index such as 9 is clamped to 2, the end.
    std::erase(siblings, this);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

}  // namespace engine
