#pragma once
// A list of listeners for one service event. Listeners are removed by the id Subscribe returned;
// removing or adding listeners from inside a listener is safe (the call sees the list as it was).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sh::game {

using ListenerId = int;

template <typename... Args>
class ServiceSignal {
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

    // Called by the service implementation (or by a test's scripted service).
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

}  // namespace sh::game
