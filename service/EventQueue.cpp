/*
 * A first-in, first-out queue that journals an event just before running its callback.
 */
#include "service/EventQueue.h"

namespace sh::service {

void EventQueue::Post(JournalRecord record, std::function<void()> deliver) {
    events_.push_back(Event{std::move(record), std::move(deliver)});
}

size_t EventQueue::DeliverPending(Journal& journal) {
    const size_t count = events_.size();
    for (size_t i = 0; i < count; ++i) {
        // Taken off the deque before delivery, since the callback may Post and change it.
        Event event = std::move(events_.front());
        events_.pop_front();
        journal.Write(event.record);
        if (event.deliver) event.deliver();
    }
    return count;
}

}  // namespace sh::service
