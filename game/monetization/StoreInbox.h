#pragma once
// Purchase events that arrive while no store manager listens (the boot scene initialises the
// store, and a deferred purchase completes right then; a scene load may fall between a
// purchase and its answer) wait here until the next store manager takes them. Lives for the
// whole run (`StoreInbox::instance`); it must exist before the store is first initialised.

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/config/ServiceTypes.h"

namespace sh::game {

struct PurchaseEvent {
    enum class Kind { Succeeded, Failed, Deferred, Restored };
    Kind kind = Kind::Succeeded;
    StoreProduct product;  // Succeeded: as the store reported it; otherwise only the id
    PurchaseFailure failure = PurchaseFailure::Failed;
};

class StoreInbox : public Behaviour {
public:
    static StoreInbox* instance;
    using Handler = std::function<void(const PurchaseEvent&)>;

    // Hands every waiting event to `handler` in arrival order, then every later one at once.
    // `owner` names who attached, so a store manager going away never detaches its successor.
    void Attach(const void* owner, Handler handler);
    void Detach(const void* owner);
    size_t Waiting() const { return waiting_.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Deliver(PurchaseEvent e);

    bool owner_ = false;
    Handler handler_;
    const void* attached_ = nullptr;
    std::deque<PurchaseEvent> waiting_;
    int succeeded_ = 0, failed_ = 0, deferred_ = 0, restored_ = 0;
};

}  // namespace sh::game
