/*
 * Finds what changed between two steps by comparing sorted lists of pairs. Update and Contains
 * rest on current_ being ordered by Before and free of duplicates, so whatever edits it must keep
 * that order.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sh::physics_detail {

namespace {
bool Before(const TriggerEvent& a, const TriggerEvent& b) {
    return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
}
}  // namespace

void TriggerTracker::Update(std::vector<TriggerEvent> now, std::vector<TriggerEvent>& entered,
                            std::vector<TriggerEvent>& exited) {
    std::sort(now.begin(), now.end(), Before);
    now.erase(std::unique(now.begin(), now.end()), now.end());
    entered.clear();
    exited.clear();
    // From current_ (1,2), (1,5) and a new list (1,5), (3,2), (1,5), entered gets (3,2) and exited
    // gets (1,2).
    std::set_difference(now.begin(), now.end(), current_.begin(), current_.end(), std::back_inserter(entered),
                        Before);
    std::set_difference(current_.begin(), current_.end(), now.begin(), now.end(), std::back_inserter(exited),
                        Before);
    current_ = std::move(now);
}

void TriggerTracker::Forget(BodyId body) {
    // Erasing keeps the order intact. A forgotten pair that still overlaps at the next Update
    // counts as entered again.
    std::erase_if(current_, [body](const TriggerEvent& e) { return e.trigger == body || e.other == body; });
}

bool TriggerTracker::Contains(const TriggerEvent& pair) const {
    return std::binary_search(current_.begin(), current_.end(), pair, Before);
}

}  // namespace sh::physics_detail
