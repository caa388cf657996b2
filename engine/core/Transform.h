#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the ordered
// list of its children.

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace sh {

class GameObject;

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
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    void SetLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::Euler(deg); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 eulerDeg) { localRotation_ = (localRotation_ * Quat::Euler(eulerDeg)).Normalized(); }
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

private:
    friend class World;
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace sh
