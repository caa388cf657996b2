#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the ordered
// list of its children.
//
// A Transform can be watched: the World's TransformObserver hears of every edit that may move,
// turn or scale it (its own, an ancestor's, a new parent) and of its object's layer changes.
// Edits of subtrees that hold nothing watched cost one test.

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

class GameObject;
class Transform;

// One per World (World::SetTransformObserver), such as the physics keeping bodies in step.
class TransformObserver {
public:
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformObserver() = default;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Changed();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    void SetLocalEulerAngles(Vec3 deg) {
        localRotation_ = Quat::Euler(deg);
        Changed();
    }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    // Both at once (one change for a watcher).
    void SetPositionAndRotation(Vec3 p, Quat q);
    // The same, giving back position() and rotation() as they now read (bit for bit), for the
    // price of one walk up the parents instead of three.
    void SetPositionAndRotation(Vec3 p, Quat q, Vec3& placedPosition, Quat& placedRotation);
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 eulerDeg) {
        localRotation_ = (localRotation_ * Quat::Euler(eulerDeg)).Normalized();
        Changed();
    }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().TransformPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().TransformPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // With `worldPositionStays` the object keeps its world position, rotation and scale;
    // otherwise it keeps its local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();  // brings an interface element to the front
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // Direct or nested child by name path "Panel/Button" (active or not); null when absent.
    Transform* Find(std::string_view path) const;

    // Whether the World's observer hears of this Transform's changes.
    bool watched() const { return watched_; }
    void SetWatched(bool watched);

private:
    friend class World;
    friend class GameObject;
    void DetachFromParent();
    void Changed() {
        if (watchedBelow_) NotifySubtree();
    }
    // Tells the observer of every watched Transform here and below; false when none is left
    // (the flag of a subtree without watched Transforms is cleared on the way).
    bool NotifySubtree();
    // This and every ancestor may hold a watched Transform.
    void MarkWatchedBelow();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    bool watched_ = false;
    bool watchedBelow_ = false;  // this or a descendant may be watched
};

}  // namespace sh
