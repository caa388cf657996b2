/*
 * Keeps owned products, subscription expiries and pending purchases in memory and mirrors them to
 * one JSON file. The constructor loads the file once; after that lookups read memory only, and a
 * change rewrites the whole file through Save. Load takes the file's contents entirely or not at
 * all. A failed Save is logged and does not undo the change in memory.
 */
#include "service/EntitlementStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sh::service {

using nlohmann::json;
namespace fs = std::filesystem;

EntitlementStore::EntitlementStore(std::string path) : path_(std::move(path)) {
    Load();
}

bool EntitlementStore::Owns(std::string_view productId) const {
    // The sets compare with std::less<>, so a string_view is looked up without building a
    // temporary string.
    return owned_.find(productId) != owned_.end();
}

void EntitlementStore::AddOwned(const std::string& productId) {
    // insert reports whether the id is new; adding an owned product again does not touch the file.
    if (owned_.insert(productId).second) Save();
}

// Returns the stored time even if it has passed, so the caller must compare it with the present.
// nullopt means no expiry was ever recorded.
std::optional<int64_t> EntitlementStore::SubscriptionExpiry(std::string_view productId) const {
    auto it = subscriptions_.find(productId);
    if (it == subscriptions_.end()) return std::nullopt;
    return it->second;
}

void EntitlementStore::SetSubscriptionExpiry(const std::string& productId, int64_t expiresAtMs) {
    subscriptions_[productId] = expiresAtMs;
    Save();
}

void EntitlementStore::AddPending(const std::string& productId) {
    // Keeps the ids unique and in order of first purchase: adding A, B, A leaves A, B.
    if (std::find(pending_.begin(), pending_.end(), productId) != pending_.end()) return;
    pending_.push_back(productId);
    Save();
}

std::vector<std::string> EntitlementStore::TakePending() {
    std::vector<std::string> taken;
    // The swap empties the list before Save, so the file no longer names these ids; the caller's
    // vector is then the sole pending record.
    taken.swap(pending_);
    if (!taken.empty()) Save();
    return taken;
}

void EntitlementStore::Load() {
    if (path_.empty()) return;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::string content, why;
    if (!ReadRegularFile(path_, content, &why)) {
        // Not damage: whatever stands there is left alone.
        Log::Error("Entitlements: cannot read ", path_, " (", why, "); starting with no purchases");
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // tests.
    const json root = json::parse(content, nullptr, false);
    bool valid = !root.is_discarded() && root.is_object();
    if (valid) {
        const auto owned = root.find("owned");
        const auto subs = root.find("subscriptions");
        const auto pending = root.find("pending");
        valid = owned != root.end() && owned->is_array() && subs != root.end() && subs->is_object() &&
                pending != root.end() && pending->is_array();
        if (valid) {
            // Every entry is checked before one is stored, so a single bad entry, such as an
            // expiry of "soon", rejects the file without leaving half of it loaded.
            for (const json& id : *owned) valid = valid && id.is_string() && !id.get<std::string>().empty();
            for (const json& id : *pending) valid = valid && id.is_string() && !id.get<std::string>().empty();
            for (const auto& [id, expiry] : subs->items())
                valid = valid && !id.empty() && expiry.is_number_integer();
        }
        if (valid) {
            for (const json& id : *owned) owned_.insert(id.get<std::string>());
            for (const json& id : *pending) {
                const auto value = id.get<std::string>();
                if (std::find(pending_.begin(), pending_.end(), value) == pending_.end())
                    pending_.push_back(value);
            }
            for (const auto& [id, expiry] : subs->items()) subscriptions_[id] = expiry.get<int64_t>();
            return;
        }
    }

    const std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    owned_.clear();
    subscriptions_.clear();
    pending_.clear();
    if (ec) {
        Log::Error("Store entitlements ", path_, " are corrupt and could not be moved aside (", ec.message(),
                   "); starting empty");
    } else {
        Log::Error("Store entitlements ", path_, " are corrupt; moved to ", aside, "; starting empty");
    }
}

void EntitlementStore::Save() const {
    if (path_.empty()) return;
    json root = json::object();
    // All three members are written even when empty, because Load treats a missing one as
    // corruption.
    root["owned"] = json::array();
    for (const std::string& id : owned_) root["owned"].push_back(id);
    root["subscriptions"] = json::object();
    for (const auto& [id, expiry] : subscriptions_) root["subscriptions"][id] = expiry;
    root["pending"] = pending_;

    // Write beside and rename over, so a crash never leaves half a file.
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        // Replacing invalid UTF-8 keeps dump from throwing on an odd product id.
        file << root.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
        // Buffered write errors, such as a full disk, may show only at the flush, so it comes
        // before the check. On failure the previous file stays in place.
        file.flush();
        if (!file) {
            Log::Error("Store entitlements: cannot write ", temp,
                       "; purchases of this run are kept in memory only");
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, path_, ec);
    if (ec)
        Log::Error("Store entitlements: cannot replace ", path_, " (", ec.message(),
                   "); purchases of this run are kept in memory only");
}

}  // namespace sh::service
