/*
 * Keeps one program-wide listener in a function-local static, built on first use, and Notify calls
 * it when set.
 */
#include "engine/data/StoreWrites.h"

#include <utility>

namespace sh::StoreWrites {

namespace {
std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void SetListener(std::function<void()> listener) { Listener() = std::move(listener); }

void Notify() {
    if (Listener()) Listener()();
}

}  // namespace sh::StoreWrites
