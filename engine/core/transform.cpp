/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand by
 * walking up the parent chain, so nothing is cached and moving a parent moves its children at
 * once. World setters convert into the parent's space before storing. Each link is kept on both
 * sides, _parent in the child and _children in the parent, and the two must change together. A
 * change of parent or sibling order then notifies the components of the whole subtree.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, which gives the Z, X, Y order that EulerFromQuat relies on.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Inverse of Y * X * Z: read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X beyond about 89.2 degrees either way, Y and Z turn about nearly the same axis and
        // cannot be told apart, so the whole turn goes to Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into [0, 360): -10 becomes 350. The second test catches a tiny negative
    // that rounds to exactly 360 after the addition.
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = QuatFromEuler(degrees);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const glm::quat q = glm::normalize(world);
    // Solves parent * local = world for the local rotation.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * q) : q;
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    // Multiplied axis by axis without regard to rotation, so it is only approximate for a rotated
    // child under a non-uniformly scaled parent.
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes TransformPoint in reverse: the ancestors first, then this position, rotation and
    // scale. The division needs every scale axis to be nonzero.
    const glm::vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    return unrotated / _localScale;
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    _localRotation = glm::normalize(_localRotation * QuatFromEuler(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent) {
        if (p == this) return;  // would make a cycle
    }
    // Read before the detach, since these values depend on the old parent chain.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // Done only with a parent: an object detached to null stays in its current scene.
        gameObject().MoveToScene(parent->gameObject().scene());
    }
    if (keepWorld) {
        // The setters now convert through the new parent. In the same way, world scale 2 under a
        // parent scaled 4 becomes local scale 0.5.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        _localScale = worldScale / parentScale;
    }
    NotifyParentChanged();
    gameObject().RefreshActive();
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, when the list is one shorter: with three children the largest index
    // is 2, which puts this one last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    NotifyParentChanged();
}

void Transform::NotifyParentChanged() {
    // Indexes, not iterators: a hook may add components.
    auto& components = gameObject()._components;
    for (size_t i = 0; i < components.size(); ++i) components[i]->OnParentChanged();
    // A parent's components hear of the change before those of its children.
    for (Transform* child : _children) child->NotifyParentChanged();
}

// SetSiblingIndex clamps this to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : _children) {
        if (child->name() == childName) return child;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
