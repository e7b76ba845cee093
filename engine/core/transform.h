#pragma once
// Transform: where a GameObject is, relative to its parent, and its place among its siblings.
// Rotations are quaternions; Euler angles are degrees applied Z, then X, then Y. +Z is forward,
// +Y up, +X right.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

class Transform : public Component {
public:
    glm::vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
    glm::quat localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) { _localRotation = glm::normalize(q); }
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) { _localScale = s; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns about a world axis through a world point, by degrees; moves and turns the object.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void Rotate(const glm::vec3& eulerDegrees);  // in local space
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return _parent; }
    // keepWorld: the object stays where it is in the world and its local values change.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* Find(std::string_view childName) const;  // direct children only
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void NotifyParentChanged();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
