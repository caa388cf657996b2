/*
 * Owns the game objects and drives the life of their behaviours, from Awake to OnDestroy.
 * Behaviours get rising owner ids, and the pass lists are sorted by them, so Start and the update
 * passes run in the order behaviours were added. Enabling puts a behaviour into its lists and
 * disabling takes it out, while a running pass tolerates both. Destruction has two steps: Destroy
 * only marks, and FlushDestroyed later runs the callbacks and frees the memory. Until that flush,
 * marked objects still exist, which is why searches test for the mark.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace sh {

namespace {
World* g_current = nullptr;
// Shared by all worlds and only ever raised, so an id is not handed out twice and a larger id
// means a later behaviour.
OwnerId g_nextOwnerId = 1;
bool g_suppressLifecycle = false;  // while Instantiate copies a tree

// Pre-order walk over an object and the descendants whose own active flag is set.
template <typename Fn>
void WalkActive(GameObject* root, Fn fn) {
    // An inactive object hides its whole subtree, even children whose own flag is set.
    if (!root->activeSelf()) return;
    fn(root);
    // Children may be reparented by callbacks; walk a copy.
    auto children = root->transform()->children();
    for (Transform* c : children) WalkActive(c->gameObject(), fn);
}

template <typename Fn>
void WalkAll(GameObject* root, Fn fn) {
    fn(root);
    auto children = root->transform()->children();
    for (Transform* c : children) WalkAll(c->gameObject(), fn);
}
}  // namespace

World::World() {
    // Gives the fixed step a value before the first SyncFrameTime.
    time_.fixedDeltaTime = static_cast<float>(clock_.FixedStep());
}

void World::SyncFrameTime() {
    // Delayed destroys are measured against this value, not against unscaledTime.
    time_.time = static_cast<float>(clock_.Time());
    time_.unscaledTime = static_cast<float>(clock_.RealTime());
    time_.deltaTime = static_cast<float>(clock_.DeltaTime());
    time_.unscaledDeltaTime = static_cast<float>(clock_.RealDeltaTime());
    time_.fixedDeltaTime = static_cast<float>(clock_.FixedStep());
    time_.timeScale = static_cast<float>(clock_.TimeScale());
    time_.smoothDeltaTime = static_cast<float>(clock_.SmoothedDeltaTime());
    time_.frameCount = static_cast<int>(clock_.FrameCount());
}

World::~World() {
    // Cleared before the callbacks below, so HasCurrent no longer reports this world while it is
    // being torn down.
    if (g_current == this) g_current = nullptr;
    // Tear down without callbacks into half-destroyed state: OnDisable/OnDestroy still run.
    for (auto& o : objects_)
        if (!o->transform()->parent()) MarkDestroy(o.get());
    FlushDestroyed();
}

World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }
void World::SetCurrent(World* world) { g_current = world; }

// Reached for every behaviour of an object that goes inactive, even one that was disabled already,
// since its routines depend on the object.
void World::OwnerDeactivated(OwnerId id) {
    // Routines stop with their object; named calls keep going until destruction.
    routines_.StopAll(id);
    if (ownerDeactivated_) ownerDeactivated_(id);
}

void World::OwnerDestroyed(OwnerId id) {
    routines_.StopAll(id);
    scheduler_.CancelInvoke(id);
    if (ownerDestroyed_) ownerDestroyed_(id);
}

void World::Register(GameObject* object) { object->id_ = nextObjectId_++; }

// The parent link is written directly, without SetParent: the object has no behaviours to call yet
// and starts with its parent's active state. It also takes over persistence, so a child made under
// a persistent object survives scene loads with it.
GameObject* World::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* go = owned.get();
    Register(go);
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        if (parent->gameObject()->persistent_) go->persistent_ = true;
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    return go;
}

// ---- Frame pass lists ----------------------------------------------------------------------

void World::PhaseList::Insert(Behaviour* b) {
    // Entries stay sorted by id and hold one slot per id. A behaviour that was removed and comes
    // back refills its own hole, so it keeps its place in the order.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), b->ownerId_,
                               [](const Entry& e, OwnerId id) { return e.id < id; });
    if (it != entries_.end() && it->id == b->ownerId_) {
        if (it->behaviour == nullptr) --holes_;
        it->behaviour = b;
    } else {
        entries_.insert(it, Entry{b->ownerId_, b});
    }
    ++version_;
}

void World::PhaseList::Remove(Behaviour* b) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), b->ownerId_,
                               [](const Entry& e, OwnerId id) { return e.id < id; });
    if (it == entries_.end() || it->id != b->ownerId_ || it->behaviour == nullptr) return;
    // Leaves a hole instead of erasing, which keeps removal cheap and drops the pointer at once,
    // even in the middle of a pass.
    it->behaviour = nullptr;
    ++holes_;
    ++version_;
}

void World::PhaseList::Compact() {
    // A pass in progress, nested ones included, holds an index into the list, so holes stay until
    // the last one ends.
    if (running_ > 0 || holes_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
    holes_ = 0;
    ++version_;
}

// Visits entries in id order up to `newest`. Callers that pass the latest id at the start keep
// behaviours added during the pass out of it until the next one.
template <typename Fn>
void World::PhaseList::Run(OwnerId newest, Fn fn) {
    ++running_;
    std::size_t i = 0;
    while (i < entries_.size() && entries_[i].id <= newest) {
        // Copied, because the callback may insert entries and move the storage.
        const Entry e = entries_[i];
        const std::uint64_t before = version_;
        if (e.behaviour) fn(e.behaviour);
        if (version_ == before) {
            ++i;
        } else {
            // The list changed under us: carry on after the entry just visited.
            i = static_cast<std::size_t>(
                std::upper_bound(entries_.begin(), entries_.end(), e.id,
                                 [](OwnerId id, const Entry& x) { return id < x.id; }) -
                entries_.begin());
        }
    }
    --running_;
    // Compacts once more than a quarter are holes: of 8 entries, 2 holes stay and 3 are cleared.
    // Below 4 entries a single hole is enough.
    if (holes_ > entries_.size() / 4) Compact();
}

// Applies Insert or Remove to just the lists named in the behaviour's phase bits, so passes don't
// visit behaviours that have no use for them.
void World::ForEachPhase(Behaviour* b, void (PhaseList::*op)(Behaviour*)) {
    if (b->phases_ & Behaviour::kFixedUpdate) (fixedUpdates_.*op)(b);
    if (b->phases_ & Behaviour::kUpdate) (updates_.*op)(b);
    if (b->phases_ & Behaviour::kLateUpdate) (lateUpdates_.*op)(b);
}

// ---- Behaviours ----------------------------------------------------------------------------

void World::OnBehaviourAdded(Behaviour* b) {
    // The id and the list entry are given even while a tree is being copied; only the callbacks
    // wait for Activate.
    b->ownerId_ = g_nextOwnerId++;
    behaviours_.push_back(b);
    if (g_suppressLifecycle) return;
    if (!b->gameObject_->activeInHierarchy()) return;
    // Set before the call, so that activation triggered from inside Awake does not run it a second
    // time.
    b->awoken_ = true;
    b->Awake();
    // Awake may have disabled or destroyed the behaviour, switched its object off, or already
    // caused the enable, so each is tested again.
    if (b->enabled_ && !b->destroyed_ && !b->enableDelivered_ && b->gameObject_->activeInHierarchy())
        EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour* b) {
    if (b->enableDelivered_) return;
    // The flag and the lists are settled before OnEnable, so a disable from inside it finds a
    // consistent state and undoes it. A behaviour that has started does not enter the starting
    // list again when re-enabled.
    b->enableDelivered_ = true;
    ForEachPhase(b, &PhaseList::Insert);
    if (!b->started_) starting_.Insert(b);
    b->OnEnable();
}

void World::DisableBehaviour(Behaviour* b) {
    if (!b->enableDelivered_) return;
    // Mirrors EnableBehaviour; the flag pairs each OnDisable with an earlier OnEnable.
    b->enableDelivered_ = false;
    ForEachPhase(b, &PhaseList::Remove);
    starting_.Remove(b);
    b->OnDisable();
}

void World::Activate(GameObject* object) {
    if (g_suppressLifecycle) return;
    // Each behaviour gets Awake and then OnEnable before the next one is looked at. Disabled
    // behaviours still get Awake, once, when their object first becomes active.
    WalkActive(object, [this](GameObject* go) {
        // Index loop: Awake may add components.
        for (size_t i = 0; i < go->behaviours_.size(); ++i) {
            Behaviour* b = go->behaviours_[i].get();
            // An earlier callback may have switched this object off, so its state is read again
            // for each behaviour.
            if (b->destroyed_ || !go->activeInHierarchy()) continue;
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
            if (b->enabled_ && !b->destroyed_ && go->activeInHierarchy()) EnableBehaviour(b);
        }
    });
}

void World::Deactivate(GameObject* object) {
    if (g_suppressLifecycle) return;
    // The object itself has just been switched off (or moved under an inactive parent);
    // below it, only children that were active are affected.
    auto disable = [this](GameObject* go) {
        for (size_t i = 0; i < go->behaviours_.size(); ++i) {
            Behaviour* b = go->behaviours_[i].get();
            if (b->enableDelivered_) DisableBehaviour(b);
            OwnerDeactivated(b->ownerId_);
        }
    };
    // Called directly, because WalkActive would skip an object whose own flag is already off.
    disable(object);
    auto children = object->transform()->children();
    for (Transform* c : children) WalkActive(c->gameObject(), disable);
}

void World::AwakeAndEnable(GameObject* root) {
    if (root->activeInHierarchy()) Activate(root);
}

// Copies an object and its descendants without running Awake or OnEnable, and records each
// original with its copy in the map. Only the top object gets the "(Clone)" suffix.
GameObject* World::CopyTree(const GameObject& src, Transform* parent, CloneMap& map, bool rename) {
    GameObject* go = Create(rename ? src.name_ + "(Clone)" : src.name_, parent);
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->activeSelf_ = src.activeSelf_;
    go->RefreshActiveInHierarchy();
    go->transform_.localPosition_ = src.transform_.localPosition_;
    go->transform_.localRotation_ = src.transform_.localRotation_;
    go->transform_.localScale_ = src.transform_.localScale_;
    map.objects_[&src] = go;
    for (size_t i = 0; i < src.behaviours_.size(); ++i) {
        const Behaviour* b = src.behaviours_[i].get();
        if (b->destroyed_) continue;
        // cloners_ runs parallel to behaviours_: the same index belongs to the same behaviour.
        GameObject::Cloner cloner = src.cloners_[i];
        if (!cloner) {
            Log::Error("Instantiate: a behaviour of \"", src.name_, "\" cannot be copied; skipped");
            continue;
        }
        Behaviour* copy = go->AttachBehaviour(cloner(*b), cloner);
        map.behaviours_[b] = copy;
    }
    for (Transform* c : src.transform_.children_) CopyTree(*c->gameObject(), &go->transform_, map, false);
    return go;
}

GameObject* World::CloneAndWake(const GameObject& original, Transform* parent, const Vec3* position,
                                const Quat* rotation) {
    CloneMap map;
    // Only the outermost call lifts the suppression and wakes its copy; a nested one leaves both
    // alone.
    bool outer = !g_suppressLifecycle;
    g_suppressLifecycle = true;
    GameObject* copy = CopyTree(original, parent, map, true);
    // World values, set before waking so that Awake already sees the final placement.
    if (position) copy->transform()->SetPosition(*position);
    if (rotation) copy->transform()->SetRotation(*rotation);
    if (outer) g_suppressLifecycle = false;
    // Runs once the whole tree is copied, so the map is complete and a behaviour can look up the
    // copy of any object or behaviour in the tree. For an outermost call this comes before Awake.
    for (auto& [orig, b] : map.behaviours_) {
        (void)orig;
        b->OnCloned(map);
    }
    if (outer) AwakeAndEnable(copy);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return CloneAndWake(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return CloneAndWake(original, parent, &position, &rotation);
}

// Marks the whole subtree but calls nothing; the callbacks come with the next FlushDestroyed.
void World::MarkDestroy(GameObject* object) {
    WalkAll(object, [](GameObject* go) { go->destroyPending_ = true; });
    hasPendingDestroy_ = true;
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (delay > 0) {
        // Stores a handle, since the object may be gone by then. With time 10 and delay 2, the
        // first flush at time 12 or later destroys it.
        delayedDestroys_.emplace_back(time_.time + delay, object->handle());
        return;
    }
    MarkDestroy(object);
}

void World::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->destroyed_) return;
    behaviour->destroyed_ = true;
    hasPendingDestroy_ = true;
}

void World::DestroyChildren(Transform* parent) {
    if (!parent) return;
    // Destroy doesn't change the child list, so it can be walked directly.
    for (Transform* c : parent->children()) Destroy(c->gameObject());
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    MarkDestroy(object);
    // Flushes everything that is pending or due, not just this object.
    FlushDestroyed();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scene loads decide by the root's flag alone, so marking a child without its root would not
    // keep it.
    GameObject* root = object->transform()->root()->gameObject();
    WalkAll(root, [](GameObject* go) { go->persistent_ = true; });
}

void World::DestroySceneObjects() {
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->persistent_) MarkDestroy(o.get());
    FlushDestroyed();
}

// Works in three passes over a fixed copy of the tree: every OnDisable runs before the first
// OnDestroy, and object handles stay valid until all OnDestroy calls are done. Memory is freed
// later, in FlushDestroyed.
void World::DestroyNow(GameObject* root) {
    std::vector<GameObject*> tree;
    WalkAll(root, [&tree](GameObject* go) { tree.push_back(go); });
    for (GameObject* go : tree)
        for (size_t i = 0; i < go->behaviours_.size(); ++i) {
            Behaviour* b = go->behaviours_[i].get();
            if (b->enableDelivered_) DisableBehaviour(b);
            OwnerDeactivated(b->ownerId_);
        }
    for (GameObject* go : tree)
        for (size_t i = 0; i < go->behaviours_.size(); ++i) {
            Behaviour* b = go->behaviours_[i].get();
            b->destroyed_ = true;
            // OnDestroy goes only to behaviours that had Awake, and the flag is cleared first so
            // it runs once.
            if (b->awoken_) {
                b->awoken_ = false;
                b->OnDestroy();
            }
            OwnerDestroyed(b->ownerId_);
            *b->alive_ = false;
        }
    for (GameObject* go : tree) {
        if (objectDestroyed_) objectDestroyed_(go);
        *go->alive_ = false;
    }
    // Takes the root out of its parent's child list, which would otherwise keep a pointer to freed
    // memory.
    root->transform_.DetachFromParent();
    root->RefreshActiveInHierarchy();
}

void World::FlushDestroyed() {
    if (!delayedDestroys_.empty()) {
        // Works on a copy while the list is rebuilt: entries not yet due go back in, and those
        // whose object is gone are dropped.
        auto due = delayedDestroys_;
        delayedDestroys_.clear();
        for (auto& [at, h] : due) {
            if (!h) continue;
            if (at <= time_.time) MarkDestroy(h.Get());
            else delayedDestroys_.emplace_back(at, h);
        }
    }
    int guard = 0;
    // OnDisable and OnDestroy may destroy more, which sets the flag again and asks for another
    // round. After 64 rounds the rest stays marked for the next call.
    while (hasPendingDestroy_ && guard++ < 64) {
        hasPendingDestroy_ = false;
        // Behaviours destroyed on their own.
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            // Behaviours of a pending object are left to DestroyNow, which handles them with the
            // whole tree.
            if (!b->destroyed_ || !*b->alive_ || b->gameObject_->destroyPending_) continue;
            if (b->enableDelivered_) DisableBehaviour(b);
            OwnerDeactivated(b->ownerId_);
            if (b->awoken_) {
                b->awoken_ = false;
                b->OnDestroy();
            }
            OwnerDestroyed(b->ownerId_);
            *b->alive_ = false;
        }
        // Whole objects: the topmost pending ones, in creation order.
        std::vector<GameObject*> roots;
        for (auto& o : objects_) {
            if (!o->destroyPending_ || !*o->alive_) continue;
            Transform* p = o->transform()->parent();
            // A pending object under a pending parent is covered by the parent's tree; listing
            // both would destroy it twice.
            if (!p || !p->gameObject()->destroyPending_) roots.push_back(o.get());
        }
        for (GameObject* r : roots) DestroyNow(r);
        // Compact. Gone behaviours left their pass lists when they were disabled.
        starting_.Compact();
        fixedUpdates_.Compact();
        updates_.Compact();
        lateUpdates_.Compact();
        // Must come before the erasures below: this list holds plain pointers, and the test reads
        // through them.
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return !*b->alive_; }),
                          behaviours_.end());
        for (auto& o : objects_) {
            if (!*o->alive_) continue;
            auto& bs = o->behaviours_;
            // Runs backwards so that an erase doesn't shift indices still to be visited. The
            // cloner goes with its behaviour to keep the two lists parallel.
            for (size_t i = bs.size(); i-- > 0;)
                if (!*bs[i]->alive_) {
                    bs.erase(bs.begin() + static_cast<long>(i));
                    o->cloners_.erase(o->cloners_.begin() + static_cast<long>(i));
                }
        }
        // Dropping the owning pointers frees the objects along with their remaining behaviours.
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& o) { return !*o->alive_; }),
                       objects_.end());
    }
}

void World::StartPending() {
    // Behaviours enabled meanwhile (new ones too) start in the same pass when they come later.
    starting_.Run(std::numeric_limits<OwnerId>::max(), [this](Behaviour* b) {
        if (b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) return;
        // Marked and removed before the call, so Start runs once even if it disables and
        // re-enables its own behaviour.
        b->started_ = true;
        starting_.Remove(b);
        b->Start();
    });
}

template <typename Fn>
void World::ForEachLive(Fn fn) {
    // The count is taken up front, so behaviours added by a callback don't receive this message.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        fn(b);
    }
}

void World::RunFixedUpdate() {
    // Starting first means a behaviour gets Start before its first update. The id limit is read
    // afterwards, so behaviours created during Start can join this pass.
    StartPending();
    fixedUpdates_.Run(g_nextOwnerId - 1, [](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    });
}

void World::RunUpdate() {
    StartPending();
    updates_.Run(g_nextOwnerId - 1, [](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) b->Update();
    });
}

void World::RunLateUpdate() {
    // Nothing is started here: a behaviour enabled during Update, but not yet started, gets no
    // LateUpdate this frame.
    lateUpdates_.Run(g_nextOwnerId - 1, [](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    });
}

void World::SendApplicationPause(bool paused) {
    ForEachLive([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    ForEachLive([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i)
        if (!behaviours_[i]->destroyed_ && behaviours_[i]->awoken_) behaviours_[i]->OnApplicationQuit();
}

void World::SendTriggerEnter(GameObject* self, GameObject* other) {
    if (!self || self->destroyPending_) return;
    // The size is read again on each step, so a behaviour added by a callback can also receive the
    // event.
    for (size_t i = 0; i < self->behaviours_.size(); ++i) {
        Behaviour* b = self->behaviours_[i].get();
        if (b->isActiveAndEnabled()) b->OnTriggerEnter(other);
    }
}

void World::SendTriggerExit(GameObject* self, GameObject* other) {
    if (!self || self->destroyPending_) return;
    for (size_t i = 0; i < self->behaviours_.size(); ++i) {
        Behaviour* b = self->behaviours_[i].get();
        if (b->isActiveAndEnabled()) b->OnTriggerExit(other);
    }
}

GameObject* World::Find(std::string_view name) const {
    // With a slash, as in "Panel/Button", the first part must name an active root and the rest is
    // looked up below it; roots sharing that name are tried in turn. A plain name matches at any
    // depth, and the oldest active object wins.
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        for (auto& o : objects_) {
            if (o->transform()->parent() || o->destroyPending_ || !o->activeSelf_ || o->name_ != first) continue;
            Transform* t = o->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy() && !t->gameObject()->destroyPending_) return t->gameObject();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Returns the oldest match, as objects_ is kept in creation order.
GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->tag_ == tag && (includeInactive || o->activeInHierarchy())) out.push_back(o.get());
    return out;
}

// Includes inactive and persistent roots, but not those marked for destruction.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->destroyPending_) out.push_back(o.get());
    return out;
}

}  // namespace sh
