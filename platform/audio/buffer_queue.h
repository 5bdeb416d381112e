// The blocks a device holds and the blocks it has returned, shared between the
// loop thread and a device thread. Each returned block is announced by one task
// posted to the event loop; the task finds its block through this queue, never
// through a pointer of its own, so closing the device cancels every pending
// announcement and no stale notification can reach freed memory.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/wave_header.h"

namespace platform::ui {
class EventLoop;
}

namespace platform::audio {

class BufferQueue : public std::enable_shared_from_this<BufferQueue> {
public:
    using Deliver = std::function<void(WaveHeader&)>;
    using Lost = std::function<void()>;

    explicit BufferQueue(ui::EventLoop& loop);

    // Opening names who receives returned blocks and who hears that the device is gone;
    // detaching drops what is pending.
    void attach(Deliver deliver, Lost lost = nullptr);
    void detach();

    std::mutex& mutex() { return mutex_; }

    // The following require mutex() to be held by the caller.
    void push_locked(WaveHeader* header);
    WaveHeader* head_locked() const { return held_.empty() ? nullptr : held_.front(); }
    size_t held_count_locked() const { return held_.size(); }
    size_t returned_count_locked() const { return done_.size(); }
    const std::deque<WaveHeader*>& held_locked() const { return held_; }
    void complete_head_locked();
    void return_all_locked();

    // Blocks returned whose announcement has not run yet, handed over in order;
    // their announcements then do nothing.
    std::vector<WaveHeader*> take_returned();

    // From any thread: the device is gone. Announced once per open, after the blocks
    // returned before it.
    void announce_lost();

private:
    void announce_locked();

    ui::EventLoop& loop_;
    std::mutex mutex_;
    std::deque<WaveHeader*> held_;
    std::deque<WaveHeader*> done_;
    Deliver deliver_;
    Lost lost_;
    bool lost_announced_ = false;
    uint64_t generation_ = 0;
};

}  // namespace platform::audio
