#pragma once
// A list of listeners for one event, raised by its owner: the way a system tells others what
// happened without knowing who listens (the hole's power changed, a wallet was credited).
// Listeners are removed by the id Subscribe returned. Adding or removing listeners from
// inside a listener is safe: the call sees the list as it was, and a listener removed
// during the call is not called after its removal.
//
// A listener that points at a scene object must not outlive it: subscribe where both live
// for the same scene (the scene's wiring), or capture a Handle and check it.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sh {

using ListenerId = int;

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Subscribe(Handler handler) {
        const ListenerId id = nextId_++;
        listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
        return id;
    }

    void Unsubscribe(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                listeners_.erase(it);
                return;
            }
        }
    }

    void UnsubscribeAll() {
        for (auto& e : listeners_) e->alive = false;
        listeners_.clear();
    }

    void Emit(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& e : snapshot)
            if (e->alive && e->handler) e->handler(args...);
    }

    size_t ListenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace sh
