/*
 * Moves blocks from a held list to a returned list under one mutex, posting one loop task per
 * move. A task takes the oldest returned block rather than a particular one, which keeps the
 * order. Attaching and detaching raise a generation number, and a task carrying an older number
 * does nothing.
 */
#include "platform/audio/buffer_queue.h"

#include "platform/ui/event_loop.h"

namespace platform::audio {

BufferQueue::BufferQueue(ui::EventLoop& loop) : loop_(loop) {}

void BufferQueue::attach(Deliver deliver, Lost lost) {
    std::lock_guard lock(mutex_);
    deliver_ = std::move(deliver);
    lost_ = std::move(lost);
    lost_announced_ = false;
    ++generation_;
}

void BufferQueue::detach() {
    std::lock_guard lock(mutex_);
    // Blocks still held come back by their flags alone; no task is posted for them.
    for (WaveHeader* h : held_) h->flags = (h->flags & ~whdr::InQueue) | whdr::Done;
    held_.clear();
    done_.clear();
    deliver_ = nullptr;
    lost_ = nullptr;
    ++generation_;
}

void BufferQueue::push_locked(WaveHeader* header) {
    header->flags = (header->flags & ~whdr::Done) | whdr::InQueue;
    held_.push_back(header);
}

void BufferQueue::complete_head_locked() {
    if (held_.empty()) return;
    WaveHeader* h = held_.front();
    held_.pop_front();
    h->flags = (h->flags & ~whdr::InQueue) | whdr::Done;
    done_.push_back(h);
    announce_locked();
}

void BufferQueue::return_all_locked() {
    while (!held_.empty()) complete_head_locked();
}

std::vector<WaveHeader*> BufferQueue::take_returned() {
    std::lock_guard lock(mutex_);
    std::vector<WaveHeader*> out(done_.begin(), done_.end());
    // The posted tasks stay in the loop: a block returned later may be delivered by an older task,
    // and its own then finds nothing.
    done_.clear();
    return out;
}

void BufferQueue::announce_lost() {
    std::lock_guard lock(mutex_);
    if (lost_announced_ || !lost_) return;
    lost_announced_ = true;
    std::weak_ptr<BufferQueue> weak = weak_from_this();
    const uint64_t generation = generation_;
    loop_.post_from_any_thread([weak, generation] {
        auto self = weak.lock();
        if (!self) return;
        Lost lost;
        {
            std::lock_guard lock(self->mutex_);
            if (generation != self->generation_ || !self->lost_) return;
            lost = self->lost_;
        }
        // Runs on a copy with the mutex released, since the callback may detach, which locks the
        // mutex and clears lost_.
        lost();
    });
}

void BufferQueue::announce_locked() {
    // The queue must be owned by a shared_ptr: otherwise this is empty and the task delivers
    // nothing.
    std::weak_ptr<BufferQueue> weak = weak_from_this();
    const uint64_t generation = generation_;
    loop_.post_from_any_thread([weak, generation] {
        auto self = weak.lock();
        if (!self) return;
        WaveHeader* h = nullptr;
        Deliver deliver;
        {
            std::lock_guard lock(self->mutex_);
            if (generation != self->generation_ || self->done_.empty() || !self->deliver_) return;
            h = self->done_.front();
            self->done_.pop_front();
            deliver = self->deliver_;
        }
        deliver(*h);
    });
}

}  // namespace platform::audio
