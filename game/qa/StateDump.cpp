/*
 * Holds one program-wide table of named value providers and writes it out as JSON. Providers are
 * called only when ToJson runs, so whatever they capture must still be alive then or have been
 * withdrawn by its owner.
 */
#include "game/qa/StateDump.h"

#include <map>
#include <nlohmann/json.hpp>

namespace sh::game {

namespace {
struct Entry {
    const void* owner;
    StateDump::Provider provider;
};
std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> e;
    return e;
}
}  // namespace

// Publishing a key again replaces both owner and provider, so a later Withdraw by the earlier
// owner leaves the new entry in place.
void StateDump::Publish(const void* owner, std::string key, Provider provider) {
    Entries()[std::move(key)] = Entry{owner, std::move(provider)};
}

void StateDump::Withdraw(const void* owner) {
    auto& e = Entries();
    for (auto it = e.begin(); it != e.end();) {
        // erase returns the next entry, so the iterator advances only when nothing was removed.
        if (it->second.owner == owner) it = e.erase(it);
        else ++it;
    }
}

void StateDump::Clear() { Entries().clear(); }

std::string StateDump::ToJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& item : Entries()) {
        const auto& key = item.first;
        Value v = item.second.provider();
        std::visit(
            [&](auto&& x) {
                using T = std::decay_t<decltype(x)>;
                // Four decimals are kept: 1.23456 is written as 1.2346.
                if constexpr (std::is_same_v<T, double>) {
                    // Rounded so float noise never changes the text between identical runs.
                    out[key] = std::round(x * 1e4) / 1e4;
                } else {
                    out[key] = x;
                }
            },
            v);
    }
    return out.dump(2) + "\n";
}

}  // namespace sh::game
