/*
 * Holds a non-owning pointer to the process-wide loop in an atomic; asking for the loop while none
 * is installed throws instead of returning null.
 */
#include "platform/ui/event_loop.h"

#include <atomic>
#include <stdexcept>

namespace platform::ui {

namespace {
std::atomic<EventLoop*> current{nullptr};
}

EventLoop& event_loop() {
    EventLoop* loop = current.load();
    if (!loop) throw std::logic_error("no event loop installed (set_event_loop)");
    return *loop;
}

void set_event_loop(EventLoop* loop) { current.store(loop); }

bool has_event_loop() { return current.load() != nullptr; }

}  // namespace platform::ui
