/*
 * Keeps an entry per template name, with the prefab, a stack of idle copies and counters, and a
 * map from a copy's object id back to that name. Spawn takes the most recently returned copy or
 * instantiates a new one; Despawn finds the entry through the id and pushes the copy back. Delayed
 * returns wait in a list that Update checks against game time. A name must be registered before it
 * can be spawned.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sh {

void ObjectPool::Register(std::string name, GameObject* prefab, int preload) {
    if (!prefab) {
        Log::Error("ObjectPool: template \"", name, "\" is missing");
        return;
    }
    Entry& e = entries_[name];
    e.prefab = prefab;
    for (int i = 0; i < preload; ++i) {
        // Preloaded copies count as created but not as active.
        GameObject* copy = MakeCopy(e);
        owner_[copy->id()] = name;
        copy->SetActive(false);
        e.free.push_back(copy->handle());
    }
}

bool ObjectPool::Has(std::string_view name) const { return entries_.count(std::string(name)) > 0; }

GameObject* ObjectPool::MakeCopy(Entry& e) {
    GameObject* copy = world().Instantiate(*e.prefab, transform());
    ++e.created;
    return copy;
}

GameObject* ObjectPool::Spawn(std::string_view name, Vec3 position, Quat rotation, Transform* parent) {
    auto it = entries_.find(std::string(name));
    if (it == entries_.end() || !it->second.prefab) {
        Log::Error("ObjectPool: no template named \"", name, "\"");
        return nullptr;
    }
    Entry& e = it->second;
    GameObject* obj = nullptr;
    // A handle whose object is gone yields null; it is discarded and the next one is tried.
    while (!e.free.empty() && !obj) {
        obj = e.free.back().Get();
        e.free.pop_back();
    }
    if (!obj) {
        obj = MakeCopy(e);
        owner_[obj->id()] = std::string(name);
    }
    obj->transform()->SetParent(parent ? parent : transform(), false);
    obj->transform()->SetPosition(position);
    obj->transform()->SetRotation(rotation);
    obj->SetActive(true);
    ++e.active;
    return obj;
}

ObjectPool::Entry* ObjectPool::EntryOf(GameObject* object) {
    auto o = owner_.find(object->id());
    if (o == owner_.end()) return nullptr;
    auto it = entries_.find(o->second);
    return it == entries_.end() ? nullptr : &it->second;
}

void ObjectPool::Despawn(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // Stored as an absolute time: a delay of 2 at time 10 falls due at 12.
        delayed_.emplace_back(time().time + delay, object->handle());
        return;
    }
    Entry* e = EntryOf(object);
    if (!e) {
        // Not ours: nothing to reuse it for.
        world().Destroy(object);
        return;
    }
    if (!object->activeSelf()) return;  // already back
    object->SetActive(false);
    // Moves the copy out of the caller's hierarchy, so it no longer depends on that parent.
    object->transform()->SetParent(transform(), false);
    --e->active;
    e->free.push_back(object->handle());
}

void ObjectPool::Update() {
    if (delayed_.empty()) return;
    float now = time().time;
    // The list is moved out first because entries not yet due are appended to delayed_ inside the
    // loop, which would otherwise invalidate the iteration.
    auto due = std::move(delayed_);
    delayed_.clear();
    for (auto& [at, h] : due) {
        if (!h) continue;
        if (at <= now) Despawn(h.Get());
        else delayed_.emplace_back(at, h);
    }
}

int ObjectPool::CountActive(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? 0 : it->second.active;
}

int ObjectPool::CountPooled(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    if (it == entries_.end()) return 0;
    int n = 0;
    for (auto& h : it->second.free)
        if (h) ++n;
    return n;
}

int ObjectPool::CountCreated(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? 0 : it->second.created;
}

}  // namespace sh
