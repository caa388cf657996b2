/*
 * Tells registered callbacks when the VIP flag really flips; Listen hands out the id that Unlisten
 * takes.
 */
#include "game/monetization/VipStatus.h"

#include <utility>

namespace sh::game {

namespace {
struct Listener {
    int id;
    std::function<void(bool)> fn;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> list;
    return list;
}
int nextId = 1;
}  // namespace

void VipStatus::Set(bool vip) {
    const bool changed = vip != vip_;
    vip_ = vip;
    // Setting the same value again tells nobody.
    if (!changed) return;
    // Iterating a copy keeps the loop valid when a callback listens or unlistens; one removed
    // mid-round is still called in that round.
    const auto snapshot = Listeners();
    for (const Listener& l : snapshot)
        if (l.fn) l.fn(vip);
}

int VipStatus::Listen(std::function<void(bool)> listener) {
    Listeners().push_back({nextId, std::move(listener)});
    return nextId++;
}

void VipStatus::Unlisten(int id) {
    auto& list = Listeners();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            return;
        }
}

void VipStatus::ResetForTests() {
    vip_ = false;
    known_ = false;
    Listeners().clear();
}

}  // namespace sh::game
