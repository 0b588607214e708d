#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

glm::vec3 SafeDivide(glm::vec3 value, glm::vec3 by) {
    glm::vec3 result(0.0f);
    for (int i = 0; i < 3; ++i) {
        result[i] = by[i] != 0.0f ? value[i] / by[i] : 0.0f;
    }
    return result;
}

}  // namespace

glm::vec3 Transform::Position() const {
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(glm::vec3 position) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
}

glm::quat Transform::Rotation() const {
    return _parent != nullptr ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    _localRotation =
        glm::normalize(_parent != nullptr ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::LossyScale() const {
    return _parent != nullptr ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    return _parent != nullptr ? _parent->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    const glm::vec3 inParent = _localPosition + _localRotation * (_localScale * localPoint);
    return _parent != nullptr ? _parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    const glm::vec3 inParent = _parent != nullptr ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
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
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();

    std::erase(Siblings(), this);
    _parent = parent;
    Siblings().push_back(this);

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        _localScale = parent != nullptr ? SafeDivide(scale, parent->LossyScale()) : scale;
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
    std::erase(siblings, this);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

}  // namespace engine
