/*
 * Plays the part of a store from configured data: it becomes ready after a set delay and answers a
 * purchase with the outcome configured for that product. Initialize starts the delay and Advance,
 * called with the running clock, ends it; until then the product lists are empty and purchases
 * fail. Results are not emitted directly but posted to the event queue as a journal record with a
 * callback. Ownership is kept in the entitlement store, and View works out a product's state from
 * it on each call. The now values time the delay, while utcMs dates subscriptions.
 */
#include "service/SandboxStore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sh::service {

using game::ProductType;
using game::PurchaseFailure;
using game::StoreProduct;

SandboxStore::SandboxStore(const LocalServiceConfig& config, EntitlementStore& entitlements,
                           game::AdsAnalyticsService& events, EventQueue& queue)
    : config_(config), entitlements_(entitlements), events_(events), queue_(queue) {}

void SandboxStore::Initialize(double now, int64_t utcMs) {
    if (initialized_) {
        // A later initialise still completes purchases that were deferred meanwhile.
        FinishInitialize(utcMs);
        return;
    }
    // A repeated call during the wait does not restart the delay. After a failed initialise both
    // flags are false, so another call begins a new attempt.
    if (initializing_) return;
    initializing_ = true;
    // No delay means never: initializing_ stays true with no end time, so Advance keeps returning
    // early and the store does not become ready.
    if (!config_.storeReadyAfter) {
        initializeDoneAt_.reset();
        return;
    }
    initializeDoneAt_ = now + *config_.storeReadyAfter;
    // Lets a zero delay finish within this call. With now 10 and delay 0 the end time is 10, which
    // counts as reached; with delay 2.5 it is 12.5 and a later Advance finishes the job.
    Advance(now, utcMs);
}

void SandboxStore::Advance(double now, int64_t utcMs) {
    if (!initializing_ || !initializeDoneAt_ || now < *initializeDoneAt_) return;
    // Cleared before the outcome is handled, so further Advance calls do nothing and the result is
    // posted once.
    initializing_ = false;
    initializeDoneAt_.reset();
    if (config_.storeInitializeFails) {
        // The callback captures this, so the store must still exist when the queue runs it. The
        // same holds for the other posts here.
        queue_.Post(JournalRecord("event", "store", "initialize_failed"),
                    [this] { events_.OnStoreInitializeFailed.Emit(); });
        return;
    }
    FinishInitialize(utcMs);
}

// Runs at the first success and again on later Initialize calls. The flag limits the two readiness
// events to the first run, whereas pending purchases are handled on each run, after those events
// have been posted.
void SandboxStore::FinishInitialize(int64_t utcMs) {
    if (!initialized_) {
        initialized_ = true;
        queue_.Post(JournalRecord("event", "store", "initialized"),
                    [this] { events_.OnStoreInitialized.Emit(); });
        queue_.Post(
            JournalRecord("event", "store", "products_retrieved").Int("count", config_.products.size()),
            [this] { events_.OnProductsRetrieved.Emit(); });
    }
    for (const std::string& id : entitlements_.TakePending()) {
        if (const ProductConfig* product = config_.FindProduct(id)) {
            // Calls Grant and not Purchase: the product is probably still configured as deferred,
            // and Purchase would put it straight back among the pending ones.
            Grant(*product, utcMs);
        } else {
            Log::Warning("Store: deferred purchase of \"", id,
                         "\" is not in the catalogue any more; dropped");
        }
    }
}

StoreProduct SandboxStore::View(const ProductConfig& product, int64_t utcMs) const {
    StoreProduct view;
    view.id = product.id;
    view.type = product.type;
    view.price = product.price;
    view.currencyCode = product.currencyCode;
    switch (product.type) {
        case ProductType::Consumable:
            // A consumable does not count as owned, so it can be bought repeatedly.
            view.purchaseActive = false;
            break;
        case ProductType::NonConsumable:
            view.purchaseActive = entitlements_.Owns(product.id);
            break;
        case ProductType::Subscription: {
            game::SubscriptionInfo info;
            info.expiresAtMs = entitlements_.SubscriptionExpiry(product.id);
            // The comparison is strict, so a subscription is already over at its exact expiry
            // time. With expiry 5000 and utcMs 3500 it is active and 1.5 seconds remain.
            info.isSubscribed = info.expiresAtMs && *info.expiresAtMs > utcMs;
            if (info.isSubscribed)
                info.remainingSeconds = static_cast<double>(*info.expiresAtMs - utcMs) / 1000.0;
            view.purchaseActive = info.isSubscribed;
            view.subscription = info;
            break;
        }
    }
    return view;
}

std::vector<StoreProduct> SandboxStore::Products(int64_t utcMs) const {
    std::vector<StoreProduct> all;
    if (!initialized_) return all;
    all.reserve(config_.products.size());
    for (const ProductConfig& p : config_.products) all.push_back(View(p, utcMs));
    return all;
}

// An unknown id and a store that is not ready give the same empty result; Purchase is where the
// two are told apart.
std::optional<StoreProduct> SandboxStore::Product(std::string_view id, int64_t utcMs) const {
    if (!initialized_) return std::nullopt;
    const ProductConfig* p = config_.FindProduct(id);
    if (!p) return std::nullopt;
    return View(*p, utcMs);
}

void SandboxStore::Purchase(std::string_view id, int64_t utcMs) {
    // The posted callbacks run after this call, when the characters behind id may be gone, so they
    // capture this copy.
    const std::string productId(id);
    if (!initialized_) return PostFailure(productId, PurchaseFailure::StoreNotReady);
    const ProductConfig* product = config_.FindProduct(id);
    if (!product) return PostFailure(productId, PurchaseFailure::UnknownProduct);
    // Ownership comes from View, so a running subscription is refused while an expired one can be
    // bought again.
    if (product->type != ProductType::Consumable && View(*product, utcMs).purchaseActive)
        return PostFailure(productId, PurchaseFailure::AlreadyOwned);

    switch (product->outcome) {
        case PurchaseOutcome::Success:
            Grant(*product, utcMs);
            break;
        case PurchaseOutcome::Cancel:
            PostFailure(productId, PurchaseFailure::Cancelled);
            break;
        case PurchaseOutcome::Fail:
            PostFailure(productId, PurchaseFailure::Failed);
            break;
        case PurchaseOutcome::Deferred:
            // Grants nothing yet. The id waits in the entitlement store until FinishInitialize
            // picks it up on a later Initialize.
            entitlements_.AddPending(productId);
            queue_.Post(JournalRecord("event", "store", "purchase_deferred").Text("product", productId),
                        [this, productId] { events_.OnPurchaseDeferred.Emit(productId); });
            break;
    }
}

void SandboxStore::Restore() {
    if (!initialized_) {
        Log::Warning("Store: restore asked for before the store is initialised; nothing restored");
        return;
    }
    // Ownership lives in the entitlement file, so the products already show it; the event tells
    // the game to read them again.
    queue_.Post(JournalRecord("event", "store", "purchases_restored"),
                [this] { events_.OnPurchasesRestored.Emit(); });
}

// Records the entitlement and reports success. A consumable leaves no record, so the event is all
// the game gets for it.
void SandboxStore::Grant(const ProductConfig& product, int64_t utcMs) {
    if (product.type == ProductType::NonConsumable) entitlements_.AddOwned(product.id);
    if (product.type == ProductType::Subscription) {
        // Extends from the later of now and the current expiry, so time already paid for is kept.
        // This matters for deferred purchases, which skip the check for an active subscription.
        // With 7 days, 604800000 ms are added to that start; with no earlier expiry the start is
        // utcMs.
        const int64_t from = std::max(utcMs, entitlements_.SubscriptionExpiry(product.id).value_or(utcMs));
        entitlements_.SetSubscriptionExpiry(product.id, from + std::llround(product.periodDays * 86400000.0));
    }
    // Must follow the writes above, so that the view sent with the event shows the new ownership
    // or expiry.
    const StoreProduct view = View(product, utcMs);
    queue_.Post(JournalRecord("event", "store", "purchase_succeeded").Text("product", product.id),
                [this, view] { events_.OnPurchaseSucceeded.Emit(view); });
}

void SandboxStore::PostFailure(const std::string& id, PurchaseFailure reason) {
    queue_.Post(JournalRecord("event", "store", "purchase_failed")
                    .Text("product", id)
                    .Text("reason", ToString(reason)),
                [this, id, reason] { events_.OnPurchaseFailed.Emit(id, reason); });
}

}  // namespace sh::service
