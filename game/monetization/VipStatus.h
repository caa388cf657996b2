#pragma once
// The one question other areas ask about the subscription: is the player VIP right now? The
// subscription manager keeps the answer (read from the store at each game start and after a
// purchase or restore); it survives scene loads so whole-run objects can ask too.

#include <functional>
#include <vector>

namespace sh::game {

class VipStatus {
public:
    static bool IsVip() { return vip_; }
    // Whether the subscription has been read from the store this run (or the wait for the store
    // ran out); until then the banner stays hidden, so a VIP player never sees it flash.
    static bool Known() { return known_; }
    // Called by the subscription manager only.
    static void Set(bool vip);
    static void MarkKnown() { known_ = true; }
    // Told after every change (VIP cards, the banner rule); returns an id for Unlisten.
    static int Listen(std::function<void(bool)> listener);
    static void Unlisten(int id);
    static void ResetForTests();

private:
    static inline bool vip_ = false;
    static inline bool known_ = false;
};

}  // namespace sh::game
