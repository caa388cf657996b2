/*
 * Keeps an object's layer, active state and attached behaviours in step with the World. Switching
 * an object first refreshes the cached active flags down its subtree, then compares before and
 * after, so the World hears only of real changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sh {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

// The body runs before the members are destroyed, so handles already read null while the
// behaviours are torn down.
GameObject::~GameObject() { *alive_ = false; }

void GameObject::SetLayer(std::string_view layerName) {
    int l = Layers::NameToLayer(layerName);
    if (l < 0) {
        Log::Warning("unknown layer \"", layerName, "\" for ", name_);
        return;
    }
    layer_ = l;
    LayerChanged();
}

void GameObject::LayerChanged() {
    if (!transform_.watched_) return;
    if (TransformObserver* observer = world_->transformObserver()) observer->TransformChanged(transform_);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // A subtree already right stays right: only a change propagates further down.
    if (now == activeInHierarchy_) return;
    // Stored before the recursion because each child reads its parent's flag; with the old value
    // there, the children would see no change and stop.
    activeInHierarchy_ = now;
    for (Transform* c : transform_.children()) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Taken before the refresh. Under an inactive parent, switching on leaves it false before and
    // after, so the World is not called.
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (!wasActive && now) world_->Activate(this);
    else if (wasActive && !now) world_->Deactivate(this);
}

Behaviour* GameObject::AttachBehaviour(std::unique_ptr<Behaviour> b, Cloner cloner) {
    Behaviour* raw = b.get();
    raw->gameObject_ = this;
    behaviours_.push_back(std::move(b));
    // Stays index-matched with behaviours_; null marks a type that cannot be copied.
    cloners_.push_back(cloner);
    world_->OnBehaviourAdded(raw);
    return raw;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace sh
