// The program's single event loop: posted tasks, timers and the clock.
// All component code runs on the loop's thread; device threads only post to it.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::ui {

using TimerId = int32_t;

class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Queue a task to run on the loop thread after the current one. Loop thread only.
    virtual void post(std::function<void()> task) = 0;
    // Same, callable from any thread (device threads announce finished buffers this way).
    virtual void post_from_any_thread(std::function<void()> task) = 0;
    // Run every task that is pending and every timer that is due, then return.
    virtual void do_events() = 0;
    // Monotonic milliseconds since the loop was made (virtual time in the fake loop).
    virtual int64_t now_ms() const = 0;
    // Repeating timer; interval_ms > 0. Returns an id for stop_timer.
    virtual TimerId start_timer(int32_t interval_ms, std::function<void()> tick) = 0;
    virtual void stop_timer(TimerId id) = 0;
};

// The process-wide loop. set_event_loop installs one (tests install a fake); nullptr resets.
EventLoop& event_loop();
void set_event_loop(EventLoop* loop);
bool has_event_loop();

// The system's DoEvents: runs what is pending on the process-wide loop.
inline void DoEvents() { event_loop().do_events(); }

}  // namespace platform::ui
