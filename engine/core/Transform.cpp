/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters store local
 * values and mark the subtree dirty; LocalToWorldMatrix rebuilds the cached matrix and rotation
 * when they are next read. World-space setters convert through the parent and then use the local
 * ones. SetParent relinks the tree first, then restores the world pose if asked, and last tells
 * the world and the components of the moved subtree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

void Transform::MarkDirty() {
    if (_dirty) return;  // descendants of a dirty transform are dirty already
    _dirty = true;
    // Rises once per change from clean to dirty, so several sets without a read between them count
    // as one.
    ++_poseVersion;
    for (Transform* child : _children) child->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 aPosition) {
    _localPosition = aPosition;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion aRotation) {
    _localRotation = aRotation.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 aScale) {
    _localScale = aScale;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        if (_parent) {
            // The recursion refreshes the parent first, so its _rotation is current on the next
            // line. It also means that a clean transform has no dirty ancestor, which the early
            // return in MarkDirty relies on.
            _localToWorld = _parent->LocalToWorldMatrix() * local;
            _rotation = (_parent->_rotation * _localRotation).Normalized();
        } else {
            _localToWorld = local;
            _rotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

Vector3 Transform::Position() const {
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vector3 aPosition) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(aPosition) : aPosition);
}

Quaternion Transform::Rotation() const {
    // Called for its side effect of refreshing _rotation.
    LocalToWorldMatrix();
    return _rotation;
}

void Transform::SetRotation(Quaternion aRotation) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * aRotation : aRotation);
}

void Transform::SetPositionAndRotation(Vector3 aPosition, Quaternion aRotation) {
    SetPosition(aPosition);
    SetRotation(aRotation);
}

Vector3 Transform::LossyScale() const {
    // Multiplies scales per axis and ignores the rotations between levels: x scales of 2 under 3
    // give 6, whichever way the parent is turned.
    Vector3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::LookAt(Vector3 aWorldPoint, Vector3 aUp) {
    Vector3 d = aWorldPoint - Position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, aUp));
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Needs this transform to be in its parent's list; SetParent sets both links together.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

namespace {

void TellParentChanged(Transform& aTransform) {
    // By index: a hook may add components.
    const auto& components = aTransform.GetGameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->OnTransformParentChanged();
    // Copied, so that a hook that moves children about does not disturb this walk.
    std::vector<Transform*> children = aTransform.Children();
    for (Transform* child : children) TellParentChanged(*child);
}

} // namespace

void Transform::SetParent(Transform* aParent, bool aWorldPositionStays) {
    if (aParent == _parent) return;
    if (aParent && (aParent == this || aParent->IsChildOf(*this))) return;  // no cycles
    // The world pose and active state must be read before the links change, as they depend on the
    // old parent.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    bool wasActive = GetGameObject().ActiveInHierarchy();

    DetachFromParent();
    _parent = aParent;
    if (aParent) aParent->_children.push_back(this);
    GetGameObject().AdoptScene(aParent ? aParent->GetGameObject().GetScene() : GetGameObject().GetScene());

    // MarkDirty returns at once on a dirty transform and would leave the descendants with their
    // old matrices.
    _dirty = false;  // force the walk below
    MarkDirty();
    if (aWorldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = aParent ? aParent->LossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 3 becomes a local 2. A parent scale of zero
        // cannot be divided out, so the value is kept as it is.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }
    GetWorld().OnHierarchyActiveMaybeChanged(GetGameObject(), wasActive);
    TellParentChanged(*this);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int aIndex) const {
    if (aIndex < 0 || aIndex >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(aIndex)];
}

int Transform::SiblingIndex() const {
    // A root takes its position from the scene's list, or 0 when it has no scene.
    if (!_parent) return GetGameObject().GetScene() ? GetGameObject().GetScene()->RootIndexOf(GetGameObject()) : 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int aIndex) {
    if (!_parent) {
        if (Scene* scene = GetGameObject().GetScene()) scene->SetRootIndex(GetGameObject(), aIndex);
        return;
    }
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the largest index means last place.
    aIndex = std::clamp(aIndex, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + aIndex, this);
}

// The index only has to exceed the number of siblings, since SetSiblingIndex clamps it.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// The walk starts at this transform, so it counts as a child of itself; SetParent tests for cycles
// with this.
bool Transform::IsChildOf(const Transform& aAncestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &aAncestor) return true;
    return false;
}

// Descends one level per name: "Arm/Hand" finds the child "Arm", then "Hand" among its children.
// The first of several equal names wins without backtracking, and an empty path returns this
// transform.
Transform* Transform::Find(std::string_view aPath) const {
    const Transform* current = this;
    while (!aPath.empty()) {
        std::size_t slash = aPath.find('/');
        std::string_view name = aPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        aPath = slash == std::string_view::npos ? std::string_view() : aPath.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

} // namespace Engine
