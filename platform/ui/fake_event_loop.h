// Event loop for tests: a virtual clock that the test advances. Timers fire in order of
// their due time (ties in the order they were started); posted tasks run between them.
// Nothing sleeps. Failures inside tasks and ticks go to the error reporter.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "platform/ui/event_loop.h"

namespace platform::ui {

class FakeEventLoop : public EventLoop {
public:
    FakeEventLoop() = default;
    ~FakeEventLoop() override;  // uninstalls itself when it is the process-wide loop
    FakeEventLoop(const FakeEventLoop&) = delete;
    FakeEventLoop& operator=(const FakeEventLoop&) = delete;

    void post(std::function<void()> task) override;
    void post_from_any_thread(std::function<void()> task) override;
    // Runs the tasks pending at the call and the timers due by now, after moving the clock
    // by the do-events step (0 unless set), so that a loop polling a timer-driven state
    // while pumping makes progress.
    void do_events() override;
    int64_t now_ms() const override { return now_.load(); }
    TimerId start_timer(int32_t interval_ms, std::function<void()> tick) override;
    void stop_timer(TimerId id) override;

    // Moves the clock forward by ms, firing every timer that falls due on the way and
    // running posted tasks after each one and at the end.
    void advance(int64_t ms);
    // Runs posted tasks until none is left (also tasks that they post).
    void run_pending();

    void set_do_events_step_ms(int64_t ms) { do_events_step_ = ms; }
    int64_t do_events_calls() const { return do_events_calls_; }

    bool timer_active(TimerId id) const { return timers_.count(id) != 0; }
    std::size_t active_timers() const { return timers_.size(); }
    // Interval of a running timer, 0 when it is not running.
    int32_t timer_interval(TimerId id) const;
    std::size_t pending_tasks() const;

private:
    struct TimerEntry {
        int32_t interval;
        int64_t due;
        uint64_t order;  // start order breaks ties between equal due times
        bool running;    // its tick is on the stack: no re-entry
        std::function<void()> tick;
    };

    void run_until(int64_t target);
    bool fire_next_due(int64_t limit);
    void take_foreign_tasks();
    bool run_one_task();

    std::atomic<int64_t> now_{0};
    std::deque<std::function<void()>> tasks_;
    mutable std::mutex foreign_mutex_;
    std::deque<std::function<void()>> foreign_tasks_;
    std::map<TimerId, TimerEntry> timers_;
    TimerId next_id_ = 0;
    uint64_t next_order_ = 0;
    int64_t do_events_step_ = 0;
    int64_t do_events_calls_ = 0;
};

}  // namespace platform::ui
