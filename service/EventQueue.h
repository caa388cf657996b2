#pragma once
// Service events wait here until the frame loop pumps them; each is journaled as it is
// delivered. Events posted while a pump delivers (a listener that calls the service) wait for
// the next pump, so a listener can never start an endless chain inside one frame.

#include <deque>
#include <functional>

#include "service/Journal.h"

namespace sh::service {

class EventQueue {
public:
    void Post(JournalRecord record, std::function<void()> deliver);
    // Delivers the events that were waiting when the call began; returns how many.
    size_t DeliverPending(Journal& journal);
    size_t size() const { return events_.size(); }

private:
    struct Event {
        JournalRecord record;
        std::function<void()> deliver;
    };
    std::deque<Event> events_;
};

}  // namespace sh::service
