/*
 * Runs posted tasks and timer ticks on a clock that moves only when the loop is driven. Tasks from
 * other threads wait in a locked queue until the loop moves them into its own queue, which has no
 * lock. Advancing drains the tasks, then alternates one due timer with another drain up to the
 * target time, while do_events makes one bounded pass over tasks and then timers.
 */
#include "platform/ui/fake_event_loop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
// A task that re-posts itself for ever would hang run_pending; stop with a clear failure.
constexpr int kMaxTasksPerDrain = 1'000'000;
}

FakeEventLoop::~FakeEventLoop() {
    if (has_event_loop() && &event_loop() == this) set_event_loop(nullptr);
}

void FakeEventLoop::post(std::function<void()> task) { tasks_.push_back(std::move(task)); }

void FakeEventLoop::post_from_any_thread(std::function<void()> task) {
    std::lock_guard lock(foreign_mutex_);
    foreign_tasks_.push_back(std::move(task));
}

// Only moves tasks, running none under the lock, so a task may itself call post_from_any_thread
// without deadlock.
void FakeEventLoop::take_foreign_tasks() {
    std::lock_guard lock(foreign_mutex_);
    while (!foreign_tasks_.empty()) {
        tasks_.push_back(std::move(foreign_tasks_.front()));
        foreign_tasks_.pop_front();
    }
}

bool FakeEventLoop::run_one_task() {
    if (tasks_.empty()) return false;
    // Taken off the queue before it runs, since the task may post more tasks or pump the loop
    // again.
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    run_guarded("posted task", task);
    return true;
}

void FakeEventLoop::run_pending() {
    take_foreign_tasks();
    int count = 0;
    while (run_one_task()) {
        if (++count > kMaxTasksPerDrain) throw std::logic_error("posted tasks never settle");
        take_foreign_tasks();
    }
}

void FakeEventLoop::do_events() {
    ++do_events_calls_;
    take_foreign_tasks();
    // Only what is pending now: a task posted meanwhile waits for the next pump.
    std::size_t n = tasks_.size();
    // A task that pumps the loop can use up the queue, so the pass also ends when run_one_task
    // finds nothing, even with n above zero.
    while (n-- > 0 && run_one_task()) {
    }
    const int64_t target = now_.load() + do_events_step_;
    while (fire_next_due(target)) {
    }
    // A tick may have moved the clock past the target by pumping; the clock must not be set back.
    if (now_.load() < target) now_.store(target);
}

void FakeEventLoop::advance(int64_t ms) {
    if (ms < 0) throw std::invalid_argument("the clock does not go back");
    run_until(now_.load() + ms);
}

void FakeEventLoop::run_until(int64_t target) {
    // Tasks already waiting run at the old time first, so a timer they start can still fall due
    // before the target.
    run_pending();
    while (fire_next_due(target)) run_pending();
    if (now_.load() < target) now_.store(target);
    run_pending();
}

bool FakeEventLoop::fire_next_due(int64_t limit) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const TimerEntry& t = it->second;
        if (t.running || t.due > limit) continue;
        if (best == timers_.end() || t.due < best->second.due ||
            (t.due == best->second.due && t.order < best->second.order))
            best = it;
    }
    if (best == timers_.end()) return false;

    const TimerId id = best->first;
    const uint64_t order = best->second.order;
    // An overdue timer fires at the present time; the clock moves only for a due time still ahead.
    if (best->second.due > now_.load()) now_.store(best->second.due);
    best->second.running = true;
    auto tick = best->second.tick;  // the tick may stop its own timer
    run_guarded("timer", tick);

    // Looked up again because the tick may have stopped the timer, which erases the entry and
    // leaves the earlier iterator invalid.
    auto it = timers_.find(id);
    if (it != timers_.end() && it->second.order == order) {
        // With interval 100 and due time 100, a tick that moves the clock to 350 gets max(200,
        // 350) = 350 as its next due time, and 450 after that.
        TimerEntry& t = it->second;
        t.running = false;
        // Ticks missed while this one ran (it pumped and the clock moved) come as one.
        t.due = std::max(t.due + t.interval, now_.load());
    }
    return true;
}

TimerId FakeEventLoop::start_timer(int32_t interval_ms, std::function<void()> tick) {
    if (interval_ms <= 0) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    const TimerId id = ++next_id_;
    timers_[id] = TimerEntry{interval_ms, now_.load() + interval_ms, next_order_++, false, std::move(tick)};
    return id;
}

void FakeEventLoop::stop_timer(TimerId id) { timers_.erase(id); }

int32_t FakeEventLoop::timer_interval(TimerId id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.interval;
}

std::size_t FakeEventLoop::pending_tasks() const {
    std::lock_guard lock(foreign_mutex_);
    return tasks_.size() + foreign_tasks_.size();
}

}  // namespace platform::ui
