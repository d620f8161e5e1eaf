#pragma once
// Position, rotation and scale in a parent-child hierarchy with ordered children.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"

namespace Engine {

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 aPosition);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion aRotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 aScale);
    // Each angle in [0, 360).
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 aDegrees) { SetLocalRotation(Quaternion::Euler(aDegrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 aPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion aRotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 aDegrees) { SetRotation(Quaternion::Euler(aDegrees)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 aPosition, Quaternion aRotation);
    // Rises when the world pose may have changed (set here or through a parent) after it was last
    // read: code that mirrors the pose elsewhere keeps the version it read it at and skips the
    // transform while that still holds.
    std::uint32_t PoseVersion() const { return _poseVersion; }

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 aPoint) const { return LocalToWorldMatrix().MultiplyPoint(aPoint); }
    Vector3 InverseTransformPoint(Vector3 aPoint) const { return WorldToLocalMatrix().MultiplyPoint(aPoint); }
    Vector3 TransformDirection(Vector3 aDirection) const { return Rotation() * aDirection; }
    Vector3 InverseTransformDirection(Vector3 aDirection) const { return Quaternion::Inverse(Rotation()) * aDirection; }
    void Translate(Vector3 aWorldOffset) { SetPosition(Position() + aWorldOffset); }
    void LookAt(Vector3 aWorldPoint, Vector3 aUp = Vector3::Up());

    Transform* Parent() const { return _parent; }
    // Keeping the world pose keeps position, rotation and (approximately) scale where they are;
    // otherwise the local values stay and are read relative to the new parent.
    void SetParent(Transform* aParent, bool aWorldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int aIndex) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int aIndex);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& aAncestor) const;
    // Finds a descendant by a "/"-separated path of child names.
    Transform* Find(std::string_view aPath) const;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _rotation;  // the world rotation, kept with the matrix
    mutable bool _dirty = true;
    std::uint32_t _poseVersion = 0;
};

} // namespace Engine
