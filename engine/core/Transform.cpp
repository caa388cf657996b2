/*
 * Derives world values from stored local ones by walking up the parents on each call. Nothing is
 * cached, so cost grows with depth, but moving a parent needs no update of its children. World
 * setters go the other way: they convert into the parent's space, store the local value and then
 * report through Changed. That report descends only into flagged subtrees, which works because a
 * watched Transform's ancestors are flagged as well. Hierarchy edits rewrite the parent's child
 * list, which holds plain pointers and owns nothing.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sh {

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_; }

// Combines scales level by level without regard to rotation: a child at 3 on x under a parent at 2
// reads 6.
Vec3 Transform::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(Quat q) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
    Changed();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (parent_->rotation().Inverse() * q).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.Normalized();
    }
    Changed();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q, Vec3& placedPosition, Quat& placedRotation) {
    if (parent_) {
        const Mat4 toWorld = parent_->localToWorldMatrix();
        const Quat turn = parent_->rotation();
        localPosition_ = toWorld.Inverse().TransformPoint(p);
        localRotation_ = (turn.Inverse() * q).Normalized();
        // Carried back out from the stored local value rather than copied from p, because the trip
        // through the inverse can round differently and position() would show that.
        placedPosition = toWorld.TransformPoint(localPosition_);
        placedRotation = (turn * localRotation_).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.Normalized();
        placedPosition = localPosition_;
        placedRotation = localRotation_;
    }
    Changed();
}

void Transform::SetWatched(bool watched) {
    watched_ = watched;
    // Ancestors keep their flag when the last watch below them ends; the next edit clears it.
    if (watched) MarkWatchedBelow();
}

void Transform::MarkWatchedBelow() {
    // A flagged Transform's ancestors are flagged too.
    for (Transform* t = this; t && !t->watchedBelow_; t = t->parent_) t->watchedBelow_ = true;
}

bool Transform::NotifySubtree() {
    bool any = false;
    if (watched_) {
        any = true;
        if (TransformObserver* observer = gameObject_->world().transformObserver())
            observer->TransformChanged(*this);
    }
    for (Transform* c : children_)
        if (c->watchedBelow_ && c->NotifySubtree()) any = true;
    // Set after the children have answered, so a flag left over from an ended watch is cleared
    // from the bottom up.
    watchedBelow_ = any;
    return any;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 upAxis) {
    Vec3 dir = worldTarget - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it was.
    if (dir.LengthSq() > 1e-12f) SetRotation(LookRotation(dir, upAxis));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    bool wasActive = gameObject_->activeInHierarchy();
    // World values depend on the old parent, so they are read before detaching.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        // World scale 6 under a parent at 2 becomes local 3; under a parent at 0 it stays 6
        // instead of dividing by zero.
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // The new ancestors must be flagged, or their later edits would not reach a watched Transform
    // down here. This notification also covers localScale_, written above without Changed.
    if (watchedBelow_) {
        if (parent_) parent_->MarkWatchedBelow();
        NotifySubtree();
    }
    gameObject_->RefreshActiveInHierarchy();
    gameObject_->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places after this child was taken out: for A, B, C, moving A to 1 gives B,
    // A, C. Larger values clamp to the end, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A Transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Takes the first child with a matching name at each level and does not go back to try a later one
// of the same name. An empty path returns this Transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace sh
