/*
 * Turns four purchase signals of the service into one event type and hands each event to the
 * attached handler, or queues it when there is none. Awake subscribes, Deliver chooses between
 * handler and queue, Attach empties the queue and Detach goes back to queueing. Only the copy that
 * claimed the instance subscribes, so a duplicate does not deliver events a second time.
 */
#include "game/monetization/StoreInbox.h"

#include "engine/core/Singleton.h"
#include "game/config/AdsAnalyticsService.h"

namespace sh::game {

StoreInbox* StoreInbox::instance = nullptr;

void StoreInbox::Awake() {
    if (!ClaimPersistentInstance(instance, this)) return;
    owner_ = true;
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    succeeded_ = s.OnPurchaseSucceeded.Subscribe([this](const StoreProduct& p) {
        // The kind stays at its default, Succeeded.
        PurchaseEvent e;
        e.product = p;
        Deliver(std::move(e));
    });
    failed_ = s.OnPurchaseFailed.Subscribe([this](const std::string& id, PurchaseFailure reason) {
        PurchaseEvent e;
        e.kind = PurchaseEvent::Kind::Failed;
        e.product.id = id;
        e.failure = reason;
        Deliver(std::move(e));
    });
    deferred_ = s.OnPurchaseDeferred.Subscribe([this](const std::string& id) {
        PurchaseEvent e;
        e.kind = PurchaseEvent::Kind::Deferred;
        e.product.id = id;
        Deliver(std::move(e));
    });
    restored_ = s.OnPurchasesRestored.Subscribe([this] {
        PurchaseEvent e;
        e.kind = PurchaseEvent::Kind::Restored;
        Deliver(std::move(e));
    });
}

void StoreInbox::OnDestroy() {
    // A rejected copy never subscribed, so it has nothing to undo.
    if (!owner_) return;
    AdsAnalyticsService& s = AdsAnalyticsService::Instance();
    s.OnPurchaseSucceeded.Unsubscribe(succeeded_);
    s.OnPurchaseFailed.Unsubscribe(failed_);
    s.OnPurchaseDeferred.Unsubscribe(deferred_);
    s.OnPurchasesRestored.Unsubscribe(restored_);
    ReleaseInstance(instance, this);
}

void StoreInbox::Deliver(PurchaseEvent e) {
    if (handler_) {
        handler_(e);
        return;
    }
    waiting_.push_back(std::move(e));
}

void StoreInbox::Attach(const void* owner, Handler handler) {
    attached_ = owner;
    handler_ = std::move(handler);
    // An empty handler leaves the queue as it is.
    while (handler_ && !waiting_.empty()) {
        PurchaseEvent e = std::move(waiting_.front());
        waiting_.pop_front();
        handler_(e);
    }
}

void StoreInbox::Detach(const void* owner) {
    // A new store manager may attach before the old one is destroyed; the old one's late call then
    // no longer matches and is ignored.
    if (owner != attached_) return;
    attached_ = nullptr;
    handler_ = nullptr;
}

}  // namespace sh::game
