#pragma once
// A named object in the world: a Transform, a tag, a layer, an active flag and its
// behaviours. Objects are created and owned by the World (World::Create / Instantiate)
// and destroyed with World::Destroy.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace sh {

class World;

class GameObject {
public:
    GameObject(World* world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        LayerChanged();
    }
    // Unknown names leave the layer unchanged and log a warning.
    void SetLayer(std::string_view layerName);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    World& world() const { return *world_; }
    uint64_t id() const { return id_; }
    Handle<GameObject> handle() { return Handle<GameObject>(this, alive_); }
    const AliveToken& aliveToken() const { return alive_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date when this object or an ancestor is switched or reparented.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    // True from Destroy() until the object is gone at the end of the frame.
    bool isDestroyed() const { return destroyPending_; }
    bool persistent() const { return persistent_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its children depth-first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Path from the root, "Canvas/Panel/Button".
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    using Cloner = std::unique_ptr<Behaviour> (*)(const Behaviour&);
    Behaviour* AttachBehaviour(std::unique_ptr<Behaviour> b, Cloner cloner);
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    // A watched Transform's observer hears of the new layer.
    void LayerChanged();
    // Recomputes the cached flag of this object and its descendants from their own flags.
    void RefreshActiveInHierarchy();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint64_t id_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    AliveToken alive_ = std::make_shared<bool>(true);
    Transform transform_{this};
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::vector<Cloner> cloners_;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from Behaviour");
    Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Behaviour& b) -> std::unique_ptr<Behaviour> {
            return std::make_unique<T>(static_cast<const T&>(b));
        };
    }
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    behaviour->phases_ = Behaviour::PhasesOf<T>();
    return static_cast<T*>(AttachBehaviour(std::move(behaviour), cloner));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& b : behaviours_)
        if (!b->destroyed_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
        if (!b->destroyed_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children()) {
        auto sub = c->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace sh
