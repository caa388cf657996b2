#pragma once
// Told after every write that reached a store's file, so a platform whose files live in
// memory until copied out (the browser's IndexedDB-backed folder) can persist them at once.

#include <functional>

namespace sh::StoreWrites {

// One listener at a time; null removes it.
void SetListener(std::function<void()> listener);
void Notify();

}  // namespace sh::StoreWrites
