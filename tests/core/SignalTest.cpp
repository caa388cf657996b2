/*
 * Checks that listeners may be added and removed while a Signal is calling them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Signal.h"

namespace sh {

TEST(SignalTest, ListenersRunInOrderAndChangesDuringACallAreSafe) {
    Signal<int> changed;
    std::vector<int> calls;  // listener number * 10 + value
    // Captured by reference, because the real id is known only after the first listener is
    // subscribed.
    ListenerId second = 0;
    changed.Subscribe([&](int v) {
        calls.push_back(10 + v);
        changed.Unsubscribe(second);                                // removed: not called now
        changed.Subscribe([&](int w) { calls.push_back(30 + w); });  // called from the next time
    });
    second = changed.Subscribe([&](int v) { calls.push_back(20 + v); });

    changed.Emit(1);
    EXPECT_EQ(calls, (std::vector<int>{11}));
    // The first listener and the one it added.
    EXPECT_EQ(changed.ListenerCount(), 2u);

    calls.clear();
    changed.Emit(2);
    // 32 comes from the listener added during Emit(1); the one added now waits.
    EXPECT_EQ(calls, (std::vector<int>{12, 32}));

    calls.clear();
    changed.UnsubscribeAll();
    changed.Emit(3);
    EXPECT_TRUE(calls.empty());
}

}  // namespace sh
