#pragma once
// What the player owns in the sandbox store, kept in the service's own file beside the save
// file: deleting the save alone is like a reinstall, and restoring purchases recovers it.
// A corrupt file is logged, moved aside and replaced by an empty store.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sh::service {

class EntitlementStore {
public:
    // An empty path keeps everything in memory.
    explicit EntitlementStore(std::string path = {});

    static constexpr const char* kFileName = "service_entitlements.json";

    bool Owns(std::string_view productId) const;
    void AddOwned(const std::string& productId);

    std::optional<int64_t> SubscriptionExpiry(std::string_view productId) const;
    void SetSubscriptionExpiry(const std::string& productId, int64_t expiresAtMs);

    // Deferred purchases waiting for the next store initialise, in purchase order.
    const std::vector<std::string>& Pending() const { return pending_; }
    void AddPending(const std::string& productId);
    std::vector<std::string> TakePending();

    const std::string& path() const { return path_; }

private:
    void Load();
    void Save() const;

    std::string path_;
    std::set<std::string, std::less<>> owned_;
    std::map<std::string, int64_t, std::less<>> subscriptions_;
    std::vector<std::string> pending_;
};

}  // namespace sh::service
