/*
 * Moves blocks between a client and a backend, for capture and for playback. Each public call
 * checks the device's state, lets a do_ hook act on the hardware, then updates the shared
 * BufferQueue, whose mutex also guards block flags and loss records. A captured block goes through
 * prepare, add_buffer, fill_blocks and back to the client; a played one through prepare and write.
 * Hooks that stop the device run before the lock is taken. Capture also records which frames
 * reached no block, so that gaps can be placed in the recording.
 */
#include "platform/audio/wave_device.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

namespace platform::audio {

namespace {
// Shared by all devices, and atomic so that opens on different threads get different handles. It
// starts at 1 because 0 marks a closed device.
std::atomic<int32_t> next_handle{1};

bool format_supported(const WaveFormat& f) {
    return f.format_tag == kFormatPcm &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16 || f.bits_per_sample == 24 || f.bits_per_sample == 32) &&
           (f.channels == 1 || f.channels == 2) && f.samples_per_sec >= 1000 &&
           f.samples_per_sec <= 192000;
}

}  // namespace

// ---- both directions ----

WaveDevice::WaveDevice(ui::EventLoop& loop) : queue_(std::make_shared<BufferQueue>(loop)) {}

// The derived part is already destroyed here, so do_close cannot be called; a backend must end its
// own producing or playing in its own destructor.
WaveDevice::~WaveDevice() { queue_->detach(); }

// Nothing is stored until do_open succeeds, so a failed open can simply be tried again. During
// do_open, format() still gives the previous format; the backend must use its argument.
WaveResult WaveDevice::open_device(const WaveFormat& format, BufferQueue::Deliver deliver, BufferQueue::Lost lost) {
    if (open_) return wr::Allocated;
    if (!format_supported(format)) return wr::BadFormat;
    WaveResult r = do_open(format);
    if (r != wr::Ok) return r;
    format_ = format;
    open_ = true;
    handle_ = next_handle++;
    queue_->attach(std::move(deliver), std::move(lost));
    return wr::Ok;
}

// A block's flags are also written by the device thread (a played or filled block leaves
// the queue there), so every look at them here is taken under the queue's lock.
WaveResult WaveDevice::prepare_header(WaveHeader& h) {
    if (h.data == nullptr || h.buffer_length == 0) return wr::InvalidParam;
    std::lock_guard lock(queue_->mutex());
    // Clearing Done keeps a reused block from looking finished; InQueue is left as it was.
    h.flags = (h.flags | whdr::Prepared) & ~whdr::Done;
    return wr::Ok;
}

WaveResult WaveDevice::unprepare(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    std::lock_guard lock(queue_->mutex());
    if (h.flags & whdr::InQueue) return wr::StillPlaying;
    h.flags &= ~whdr::Prepared;
    return wr::Ok;
}

WaveResult WaveDevice::admit(const WaveHeader& h) const {
    if (!open_) return wr::InvalidHandle;
    std::lock_guard lock(queue_->mutex());
    if (!(h.flags & whdr::Prepared)) return wr::Unprepared;
    if (h.flags & whdr::InQueue) return wr::StillPlaying;
    return wr::Ok;
}

WaveResult WaveDevice::may_close() {
    if (!open_) return wr::InvalidHandle;
    std::lock_guard lock(queue_->mutex());
    if (queue_->held_count_locked() > 0) return wr::StillPlaying;
    return wr::Ok;
}

// The backend closes first, while the format and the queue's receivers are still in place.
void WaveDevice::close_device() {
    do_close();
    queue_->detach();
    open_ = false;
    handle_ = 0;
}

std::vector<WaveHeader*> WaveDevice::take_returned() { return queue_->take_returned(); }

// ---- wave in ----

WaveInDevice::WaveInDevice(ui::EventLoop& loop) : WaveDevice(loop) {}

// The client is held by bare pointer in both callbacks, so it must live until the device is
// closed. The counters are reset only after a successful open: a second open, refused with
// Allocated, leaves a running capture's counts alone.
WaveResult WaveInDevice::open(const WaveFormat& format, WaveInClient* client) {
    WaveResult r = open_device(
        format,
        [client](WaveHeader& h) {
            if (client) client->on_wim_data(h);
        },
        [client] {
            if (client) client->on_device_lost();
        });
    if (r != wr::Ok) return r;
    started_ = false;
    lost_ = false;
    added_ = 0;
    captured_bytes_ = 0;
    std::lock_guard lock(queue().mutex());
    dropping_frames_ = 0;
    lost_sound_.clear();
    offered_frames_ = 0;
    dropped_earlier_ = 0;
    drops_.clear();
    return wr::Ok;
}

WaveResult WaveInDevice::prepare(WaveHeader& h) {
    if (!is_open()) return wr::InvalidHandle;
    return prepare_header(h);
}

WaveResult WaveInDevice::add_buffer(WaveHeader& h) {
    WaveResult r = admit(h);
    if (r != wr::Ok) return r;
    if (lost_) return wr::NoDriver;
    // The count goes up even when the backend refuses, so it numbers attempts, from 0.
    r = do_add_buffer(added_++);
    if (r != wr::Ok) return r;
    // fill_blocks appends at bytes_recorded, so a reused block must start again from 0 before the
    // producer can see it.
    enqueue(h, [](WaveHeader& held) { held.bytes_recorded = 0; });
    return wr::Ok;
}

// The order decides the blame: a stretch already being dropped is noted with going_ false, then
// whatever count_undelivered reports is noted with it true. The lock is released for that call
// because sound_lost takes it itself.
void WaveInDevice::device_lost(const std::function<void()>& count_undelivered) {
    if (count_undelivered) {
        {
            // Frames that came while no block was free were lost for want of one, not with
            // the device.
            std::lock_guard lock(queue().mutex());
            end_dropping_locked();
            going_ = true;
        }
        count_undelivered();
        std::lock_guard lock(queue().mutex());
        going_ = false;
    }
    // Set before the announcement, so a client that reacts by adding a block already gets
    // NoDriver.
    lost_ = true;
    queue().announce_lost();
}

WaveResult WaveInDevice::start() {
    if (!is_open()) return wr::InvalidHandle;
    if (started_) return wr::Ok;
    WaveResult r = do_start();
    if (r != wr::Ok) return r;
    started_ = true;
    return wr::Ok;
}

// do_stop runs without the lock, since a producer may be waiting for it in fill_blocks. A partly
// filled head comes back with what it has; empty blocks stay queued for the next start.
WaveResult WaveInDevice::stop() {
    if (!is_open()) return wr::InvalidHandle;
    if (started_) do_stop();
    started_ = false;
    std::lock_guard lock(queue().mutex());
    end_dropping_locked();
    WaveHeader* head = queue().head_locked();
    if (head && head->bytes_recorded > 0) queue().complete_head_locked();
    return wr::Ok;
}

WaveResult WaveInDevice::reset() {
    if (!is_open()) return wr::InvalidHandle;
    if (started_) do_stop();
    started_ = false;
    std::lock_guard lock(queue().mutex());
    end_dropping_locked();
    queue().return_all_locked();
    return wr::Ok;
}

// A refusal comes before do_stop, so a capture that still holds blocks keeps running; reset gives
// them back first.
WaveResult WaveInDevice::close() {
    if (WaveResult r = may_close(); r != wr::Ok) return r;
    if (started_) do_stop();
    started_ = false;
    close_device();
    return wr::Ok;
}

WaveResult WaveInDevice::position(WaveTime& t) {
    if (!is_open()) return wr::InvalidHandle;
    std::lock_guard lock(queue().mutex());
    t.unit = WaveTime::Unit::Bytes;
    // Counts bytes that reached blocks since open; stop and reset do not rewind it. The 32-bit
    // value wraps at 4 GiB, about 6.2 hours of 48 kHz 16-bit stereo.
    t.value = static_cast<uint32_t>(captured_bytes_);
    return wr::Ok;
}

// Expects whole frames. With 480 frames offered and room for 300 in the last block, 300 are
// copied, the block goes back, and 180 are noted as dropped from offered_frames_ + 300.
// offered_frames_ moves on only at the end, so places within one read count from its start.
void WaveInDevice::fill_blocks(const uint8_t* data, size_t size) {
    const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format()));
    std::lock_guard lock(queue().mutex());
    auto complete = [&] {
        block_filled_locked();
        queue().complete_head_locked();
    };
    size_t at = 0;
    while (at < size) {
        WaveHeader* h = queue().head_locked();
        if (!h) {
            // No block to go to: these frames are lost. The stretch is told once frames
            // reach a block again, as one loss however many reads it spans.
            dropping_frames_ += (size - at) / fb;
            note_drop_locked(offered_frames_ + at / fb, (size - at) / fb);
            break;
        }
        end_dropping_locked();
        // Rounded down to whole frames: with 4-byte frames a 1002-byte block takes 1000.
        const uint32_t limit = fill_limit_locked(h->buffer_length / fb * fb);
        // The limit may be 0 or already passed, as when a backend shortens the block; without this
        // the subtraction below would wrap.
        if (h->bytes_recorded >= limit) {
            complete();
            continue;
        }
        const size_t take = std::min<size_t>(limit - h->bytes_recorded, size - at);
        std::memcpy(h->data + h->bytes_recorded, data + at, take);
        h->bytes_recorded += static_cast<uint32_t>(take);
        captured_bytes_ += take;
        at += take;
        if (h->bytes_recorded >= limit) complete();
    }
    offered_frames_ += size / fb;
}

// Here `from` counts offered frames, dropped ones included. A drop of 480 at 1000 followed by one
// at 1480 becomes a single drop of 960 at 1000.
void WaveInDevice::note_drop_locked(uint64_t from, uint64_t frames) {
    if (!drops_.empty() && drops_.back().from + drops_.back().frames == from) {
        drops_.back().frames += frames;
        return;
    }
    // Only the latest drops are kept apart: a loss is found within seconds of its place.
    if (drops_.size() >= 64) {
        dropped_earlier_ += drops_.front().frames;
        drops_.erase(drops_.begin());
    }
    drops_.push_back({from, frames});
}

void WaveInDevice::note_lost_locked(uint64_t frames) {
    if (frames == 0) return;
    const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format()));
    lost_sound_.push_back({frames, captured_bytes_ / fb, std::max<uint32_t>(1, format().samples_per_sec), going_});
}

void WaveInDevice::end_dropping_locked() {
    note_lost_locked(dropping_frames_);
    dropping_frames_ = 0;
}

void WaveInDevice::sound_lost(uint64_t frames) {
    std::lock_guard lock(queue().mutex());
    // Frames dropped just before belong to the same gap in the recording.
    end_dropping_locked();
    note_lost_locked(frames);
}

// With 10000 frames offered and frames_after 2000, the place is 8000. Drops of 1000 at 5000 and
// 1000 at 7500 take off 1000 and 500, as only the part before the place counts, so at_frame is
// 6500.
void WaveInDevice::sound_lost_before(uint64_t frames, uint64_t frames_after) {
    if (frames == 0) return;
    std::lock_guard lock(queue().mutex());
    // Where that place is in what reached the blocks: less what was dropped before it.
    const uint64_t place = offered_frames_ - std::min(offered_frames_, frames_after);
    uint64_t dropped = dropped_earlier_;
    for (const Drop& d : drops_)
        if (place > d.from) dropped += std::min(d.frames, place - d.from);
    const uint32_t rate = std::max<uint32_t>(1, format().samples_per_sec);
    const LostSound lost{frames, place - std::min(place, dropped), rate, going_};
    // Stretches told later but lying earlier go before them.
    auto at = lost_sound_.end();
    while (at != lost_sound_.begin() && std::prev(at)->at_frame > lost.at_frame) --at;
    lost_sound_.insert(at, lost);
}

// Works on a closed device too, as only the next open clears the list.
std::vector<LostSound> WaveInDevice::take_lost() {
    std::lock_guard lock(queue().mutex());
    std::vector<LostSound> out;
    out.swap(lost_sound_);
    return out;
}

// ---- wave out ----

WaveOutDevice::WaveOutDevice(ui::EventLoop& loop) : WaveDevice(loop) {}

WaveResult WaveOutDevice::open(const WaveFormat& format, WaveOutClient* client) {
    WaveResult r = open_device(format, [client](WaveHeader& h) {
        if (client) client->on_wom_done(h);
    });
    if (r != wr::Ok) return r;
    paused_ = false;
    lost_ = false;
    written_ = 0;
    return wr::Ok;
}

WaveResult WaveOutDevice::prepare(WaveHeader& h) {
    if (!is_open()) return wr::InvalidHandle;
    // The backend is asked first, so its refusal leaves the block's flags untouched.
    WaveResult r = do_prepare();
    if (r != wr::Ok) return r;
    return prepare_header(h);
}

WaveResult WaveOutDevice::write(WaveHeader& h) {
    WaveResult r = admit(h);
    if (r != wr::Ok) return r;
    // Looked at again because the client may have changed the block since prepare; one whose
    // length has become 0 is still let through.
    if (h.buffer_length > 0 && h.data == nullptr) return wr::InvalidParam;
    if (lost_) return wr::NoDriver;
    r = do_write(written_++);
    if (r != wr::Ok) return r;
    enqueue(h, [](WaveHeader&) {});
    return wr::Ok;
}

void WaveOutDevice::device_lost() {
    // Set before the blocks return, so a client that writes one again at once gets NoDriver.
    lost_ = true;
    std::lock_guard lock(queue().mutex());
    queue().return_all_locked();
}

// A repeated pause reaches the backend again, so do_pause must bear being called twice with the
// same value.
WaveResult WaveOutDevice::pause() {
    if (!is_open()) return wr::InvalidHandle;
    paused_ = true;
    do_pause(true);
    return wr::Ok;
}

WaveResult WaveOutDevice::restart() {
    if (!is_open()) return wr::InvalidHandle;
    paused_ = false;
    do_pause(false);
    return wr::Ok;
}

WaveResult WaveOutDevice::reset() {
    if (!is_open()) return wr::InvalidHandle;
    // The backend must stop reading blocks before they go back, since the client may then refill
    // or free them.
    do_reset();
    std::lock_guard lock(queue().mutex());
    queue().return_all_locked();
    return wr::Ok;
}

WaveResult WaveOutDevice::reset_keeping_stream() {
    if (!is_open()) return wr::InvalidHandle;
    do_reset_keeping_stream();
    std::lock_guard lock(queue().mutex());
    queue().return_all_locked();
    return wr::Ok;
}

WaveResult WaveOutDevice::close() {
    if (WaveResult r = may_close(); r != wr::Ok) return r;
    close_device();
    return wr::Ok;
}

// Takes no lock here; the backend chooses the unit and guards its own counters.
WaveResult WaveOutDevice::position(WaveTime& t) {
    if (!is_open()) return wr::InvalidHandle;
    do_position(t);
    return wr::Ok;
}

WaveResult WaveOutDevice::device_id(uint32_t& id) const {
    if (!is_open()) return wr::InvalidHandle;
    id = 0;
    return wr::Ok;
}

// Unlike the calls around it, this answers on a closed device too.
WaveResult WaveOutDevice::caps(WaveOutCaps& c) const {
    c = do_caps();
    return wr::Ok;
}

WaveResult WaveOutDevice::get_volume(uint32_t& v) const {
    if (!is_open()) return wr::InvalidHandle;
    return do_get_volume(v);
}

WaveResult WaveOutDevice::set_volume(uint32_t v) {
    if (!is_open()) return wr::InvalidHandle;
    return do_set_volume(v);
}

WaveResult WaveOutDevice::get_pitch(uint32_t& p) const {
    if (!is_open()) return wr::InvalidHandle;
    return do_get_pitch(p);
}

// The value goes on unchecked, so the backend must judge its range; 1.5 times is 98304, that is
// 1.5 * 65536.
WaveResult WaveOutDevice::set_pitch(uint32_t p) {
    if (!is_open()) return wr::InvalidHandle;
    return do_set_pitch(p);
}

}  // namespace platform::audio
