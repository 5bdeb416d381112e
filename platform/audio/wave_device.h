// Wave-in and wave-out devices in the shape the capture and playback engines
// expect: open with a format and a notification target, prepare and add
// blocks, start, stop or reset (every held block comes back, in order, each
// announced on the event loop), close (refused while blocks are held).
// Backends fill in the protected hooks; the block bookkeeping lives here.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/buffer_queue.h"
#include "platform/audio/wave_format.h"
#include "platform/audio/wave_header.h"
#include "platform/audio/wave_result.h"

namespace platform::ui {
class EventLoop;
}

namespace platform::audio {

// Sound a capture lost: frames that never reached a block (none was free, or the device
// itself lost them), and where they belong: the frames taken into blocks before them.
struct LostSound {
    uint64_t frames = 0;
    uint64_t at_frame = 0;
    uint32_t rate = 1;  // frames per second
    bool device_gone = false;  // it never came because the device went away
    double seconds() const { return static_cast<double>(frames) / rate; }
    double at_seconds() const { return static_cast<double>(at_frame) / rate; }
};

class WaveInClient {
public:
    virtual ~WaveInClient() = default;
    // A block holds data (or came back from a stop or reset).
    virtual void on_wim_data(WaveHeader& header) = 0;
    // The device has gone (unplugged, its driver unloaded): nothing more will be captured.
    virtual void on_device_lost() {}
};

class WaveOutClient {
public:
    virtual ~WaveOutClient() = default;
    // A block has been played (or came back from a reset).
    virtual void on_wom_done(WaveHeader& header) = 0;
};

// What capture and playback devices share: the queue of held blocks, the format
// and handle of an open device, and the steps of opening, queueing and closing.
class WaveDevice {
public:
    virtual ~WaveDevice();
    WaveDevice(const WaveDevice&) = delete;
    WaveDevice& operator=(const WaveDevice&) = delete;

    WaveResult unprepare(WaveHeader& header);
    std::vector<WaveHeader*> take_returned();

    bool is_open() const { return open_; }
    int32_t handle() const { return handle_; }
    const WaveFormat& format() const { return format_; }
    virtual std::string error_text(WaveResult code) const { return wave_error_text(code); }

protected:
    explicit WaveDevice(ui::EventLoop& loop);

    virtual WaveResult do_open(const WaveFormat& format) = 0;
    virtual void do_close() = 0;
    virtual void do_queued() {}  // after a block joined the queue; no lock held

    BufferQueue& queue() { return *queue_; }

    // Checks the format, lets the backend open and names who receives returned blocks.
    WaveResult open_device(const WaveFormat& format, BufferQueue::Deliver deliver, BufferQueue::Lost lost = nullptr);
    // Marks a block prepared; its data and length must be set.
    WaveResult prepare_header(WaveHeader& header);
    // Whether a block may join the queue: the device is open, the block prepared and not queued.
    WaveResult admit(const WaveHeader& header) const;
    // Queues an admitted block; `before` runs on it under the lock, just before it joins.
    template <class Before>
    void enqueue(WaveHeader& header, Before before) {
        {
            std::lock_guard lock(queue_->mutex());
            before(header);
            queue_->push_locked(&header);
        }
        do_queued();
    }
    // Whether the device may close: it is open and holds no block.
    WaveResult may_close();
    // Lets the backend close and drops whatever announcement is pending.
    void close_device();

private:
    std::shared_ptr<BufferQueue> queue_;
    WaveFormat format_;
    bool open_ = false;
    int32_t handle_ = 0;
};

class WaveInDevice : public WaveDevice {
public:
    explicit WaveInDevice(ui::EventLoop& loop);

    WaveResult open(const WaveFormat& format, WaveInClient* client);
    WaveResult prepare(WaveHeader& header);
    WaveResult add_buffer(WaveHeader& header);
    WaveResult start();
    WaveResult stop();   // the block being filled comes back when it holds data
    WaveResult reset();  // every held block comes back
    WaveResult close();
    WaveResult position(WaveTime& time);

    bool is_started() const { return started_; }
    // The sound lost since the last call, each stretch once, in order; a stretch still going
    // on is handed over once it has ended (frames reach a block again, or a stop).
    std::vector<LostSound> take_lost();
    // What the capture is from, for the user ("pulse", "the simulated line input").
    virtual std::string source_name() const { return "the capture device"; }

protected:
    virtual WaveResult do_start() = 0;
    virtual void do_stop() = 0;  // stop producing; no lock held
    virtual WaveResult do_add_buffer(uint32_t /*count_since_open*/) { return wr::Ok; }

    // Producer side, takes the lock: moves whole frames into the held blocks,
    // returning each block that is full. Bytes with no block to go to are lost, and counted.
    void fill_blocks(const uint8_t* data, size_t size);
    // Producer side, from any thread: the device itself lost this many frames (an overrun,
    // a stall), just after what has been taken so far.
    void sound_lost(uint64_t frames);
    // The same, found later: the frames lie before the last `frames_after` handed to fill_blocks.
    void sound_lost_before(uint64_t frames, uint64_t frames_after);
    // With the lock held, while filling: the bytes the head block may take (its whole frames
    // unless a backend makes it shorter), and word that a filled block is going back.
    virtual uint32_t fill_limit_locked(uint32_t whole_frames) { return whole_frames; }
    virtual void block_filled_locked() {}
    // Producer side, from any thread, without the lock: the device has gone. What
    // `count_undelivered` then tells sound_lost is told as lost with the device (the sound it
    // never delivered before it went); later adds fail, and the client hears.
    void device_lost(const std::function<void()>& count_undelivered = {});

private:
    bool started_ = false;
    std::atomic<bool> lost_{false};
    bool going_ = false;  // guarded by the queue's mutex: stretches noted now are the device's going
    uint32_t added_ = 0;
    uint64_t captured_bytes_ = 0;
    // Guarded by the queue's mutex: frames dropped for want of a block since frames last
    // reached one, and the ended stretches that take_lost has not handed over yet.
    uint64_t dropping_frames_ = 0;
    std::vector<LostSound> lost_sound_;
    // Guarded likewise: frames handed to fill_blocks, and where the latest drops began in
    // them (with what was dropped before those), to place a loss found later.
    struct Drop {
        uint64_t from = 0;
        uint64_t frames = 0;
    };
    uint64_t offered_frames_ = 0;
    uint64_t dropped_earlier_ = 0;
    std::vector<Drop> drops_;
    void note_drop_locked(uint64_t from, uint64_t frames);
    void note_lost_locked(uint64_t frames);
    void end_dropping_locked();
};

struct WaveOutCaps {
    bool volume = false;
    bool lr_volume = false;
    bool pitch = false;
};

class WaveOutDevice : public WaveDevice {
public:
    explicit WaveOutDevice(ui::EventLoop& loop);

    WaveResult open(const WaveFormat& format, WaveOutClient* client);
    WaveResult prepare(WaveHeader& header);
    WaveResult write(WaveHeader& header);
    WaveResult pause();
    WaveResult restart();
    WaveResult reset();  // every queued block comes back; the position restarts at 0
    // The same, but what the device already holds still plays, in the same stream: a sound
    // server given a new stream may first play up to two seconds of nothing.
    WaveResult reset_keeping_stream();
    WaveResult close();
    // Played since open or the last reset, in the unit the device supports.
    WaveResult position(WaveTime& time);
    WaveResult device_id(uint32_t& id) const;
    // The device went away since it was opened (its blocks came back; writes fail).
    bool lost() const { return lost_; }
    WaveResult caps(WaveOutCaps& caps) const;
    WaveResult get_volume(uint32_t& volume) const;  // low word left, high word right
    WaveResult set_volume(uint32_t volume);
    WaveResult get_pitch(uint32_t& pitch) const;  // 16.16 fixed-point multiplier
    WaveResult set_pitch(uint32_t pitch);

protected:
    virtual WaveResult do_write(uint32_t /*count_since_open*/) { return wr::Ok; }
    virtual WaveResult do_prepare() { return wr::Ok; }
    virtual void do_pause(bool paused) = 0;
    virtual void do_reset() = 0;  // stop consuming and forget the position; no lock held
    virtual void do_reset_keeping_stream() { do_reset(); }
    virtual void do_position(WaveTime& time) = 0;
    virtual WaveOutCaps do_caps() const { return {}; }
    virtual WaveResult do_get_volume(uint32_t&) const { return wr::NotSupported; }
    virtual WaveResult do_set_volume(uint32_t) { return wr::NotSupported; }
    virtual WaveResult do_get_pitch(uint32_t&) const { return wr::NotSupported; }
    virtual WaveResult do_set_pitch(uint32_t) { return wr::NotSupported; }

    // Device side, from any thread, without the lock: the device has gone. Every held block
    // comes back as after a reset, so the play ends and the device can be closed; later
    // writes fail until it is opened again.
    void device_lost();

private:
    bool paused_ = false;
    std::atomic<bool> lost_{false};
    uint32_t written_ = 0;
};

// Frames of `format` in `bytes`, and the reverse.
inline uint32_t frame_bytes(const WaveFormat& f) {
    return f.block_align ? f.block_align : static_cast<uint32_t>(f.channels * f.bits_per_sample / 8);
}

}  // namespace platform::audio
