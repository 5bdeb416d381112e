#include "platform/audio/wave_device.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::audio {

namespace {
std::atomic<int32_t> next_handle{1};

bool format_supported(const WaveFormat& f) {
    return f.format_tag == kFormatPcm &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16 || f.bits_per_sample == 24 || f.bits_per_sample == 32) &&
           (f.channels == 1 || f.channels == 2) && f.samples_per_sec >= 1000 &&
           f.samples_per_sec <= 192000;
}

WaveResult prepare_header(WaveHeader& h) {
    if (h.data == nullptr || h.buffer_length == 0) return wr::InvalidParam;
    h.flags = (h.flags | whdr::Prepared) & ~whdr::Done;
    return wr::Ok;
}

WaveResult unprepare_header(WaveHeader& h) {
    if (h.flags & whdr::InQueue) return wr::StillPlaying;
    h.flags &= ~whdr::Prepared;
    return wr::Ok;
}
}  // namespace

// ---- wave in ----

WaveInDevice::WaveInDevice(ui::EventLoop& loop) : queue_(std::make_shared<BufferQueue>(loop)) {}

WaveInDevice::~WaveInDevice() { queue_->detach(); }

WaveResult WaveInDevice::open(const WaveFormat& format, WaveInClient* client) {
    if (open_) return wr::Allocated;
    if (!format_supported(format)) return wr::BadFormat;
    WaveResult r = do_open(format);
    if (r != wr::Ok) return r;
    format_ = format;
    open_ = true;
    started_ = false;
    added_ = 0;
    captured_bytes_ = 0;
    handle_ = next_handle++;
    queue_->attach([client](WaveHeader& h) {
        if (client) client->on_wim_data(h);
    });
    return wr::Ok;
}

WaveResult WaveInDevice::prepare(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    return prepare_header(h);
}

WaveResult WaveInDevice::unprepare(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    return unprepare_header(h);
}

WaveResult WaveInDevice::add_buffer(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    if (!(h.flags & whdr::Prepared)) return wr::Unprepared;
    if (h.flags & whdr::InQueue) return wr::StillPlaying;
    WaveResult r = do_add_buffer(added_++);
    if (r != wr::Ok) return r;
    {
        std::lock_guard lock(queue_->mutex());
        h.bytes_recorded = 0;
        queue_->push_locked(&h);
    }
    do_queued();
    return wr::Ok;
}

WaveResult WaveInDevice::start() {
    if (!open_) return wr::InvalidHandle;
    if (started_) return wr::Ok;
    WaveResult r = do_start();
    if (r != wr::Ok) return r;
    started_ = true;
    return wr::Ok;
}

WaveResult WaveInDevice::stop() {
    if (!open_) return wr::InvalidHandle;
    if (started_) do_stop();
    started_ = false;
    std::lock_guard lock(queue_->mutex());
    WaveHeader* head = queue_->head_locked();
    if (head && head->bytes_recorded > 0) queue_->complete_head_locked();
    return wr::Ok;
}

WaveResult WaveInDevice::reset() {
    if (!open_) return wr::InvalidHandle;
    if (started_) do_stop();
    started_ = false;
    std::lock_guard lock(queue_->mutex());
    queue_->return_all_locked();
    return wr::Ok;
}

WaveResult WaveInDevice::close() {
    if (!open_) return wr::InvalidHandle;
    {
        std::lock_guard lock(queue_->mutex());
        if (queue_->held_count_locked() > 0) return wr::StillPlaying;
    }
    if (started_) do_stop();
    started_ = false;
    do_close();
    queue_->detach();
    open_ = false;
    handle_ = 0;
    return wr::Ok;
}

WaveResult WaveInDevice::position(WaveTime& t) {
    if (!open_) return wr::InvalidHandle;
    std::lock_guard lock(queue_->mutex());
    t.unit = WaveTime::Unit::Bytes;
    t.value = static_cast<uint32_t>(captured_bytes_);
    return wr::Ok;
}

std::vector<WaveHeader*> WaveInDevice::take_returned() { return queue_->take_returned(); }

void WaveInDevice::fill_blocks(const uint8_t* data, size_t size) {
    const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
    std::lock_guard lock(queue_->mutex());
    size_t at = 0;
    while (at < size) {
        WaveHeader* h = queue_->head_locked();
        if (!h) break;
        const uint32_t limit = h->buffer_length / fb * fb;
        if (h->bytes_recorded >= limit) {
            queue_->complete_head_locked();
            continue;
        }
        const size_t take = std::min<size_t>(limit - h->bytes_recorded, size - at);
        std::memcpy(h->data + h->bytes_recorded, data + at, take);
        h->bytes_recorded += static_cast<uint32_t>(take);
        captured_bytes_ += take;
        at += take;
        if (h->bytes_recorded >= limit) queue_->complete_head_locked();
    }
}

// ---- wave out ----

WaveOutDevice::WaveOutDevice(ui::EventLoop& loop) : queue_(std::make_shared<BufferQueue>(loop)) {}

WaveOutDevice::~WaveOutDevice() { queue_->detach(); }

WaveResult WaveOutDevice::open(const WaveFormat& format, WaveOutClient* client) {
    if (open_) return wr::Allocated;
    if (!format_supported(format)) return wr::BadFormat;
    WaveResult r = do_open(format);
    if (r != wr::Ok) return r;
    format_ = format;
    open_ = true;
    paused_ = false;
    written_ = 0;
    handle_ = next_handle++;
    queue_->attach([client](WaveHeader& h) {
        if (client) client->on_wom_done(h);
    });
    return wr::Ok;
}

WaveResult WaveOutDevice::prepare(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    WaveResult r = do_prepare();
    if (r != wr::Ok) return r;
    return prepare_header(h);
}

WaveResult WaveOutDevice::unprepare(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    return unprepare_header(h);
}

WaveResult WaveOutDevice::write(WaveHeader& h) {
    if (!open_) return wr::InvalidHandle;
    if (!(h.flags & whdr::Prepared)) return wr::Unprepared;
    if (h.flags & whdr::InQueue) return wr::StillPlaying;
    if (h.buffer_length > 0 && h.data == nullptr) return wr::InvalidParam;
    WaveResult r = do_write(written_++);
    if (r != wr::Ok) return r;
    {
        std::lock_guard lock(queue_->mutex());
        queue_->push_locked(&h);
    }
    do_queued();
    return wr::Ok;
}

WaveResult WaveOutDevice::pause() {
    if (!open_) return wr::InvalidHandle;
    paused_ = true;
    do_pause(true);
    return wr::Ok;
}

WaveResult WaveOutDevice::restart() {
    if (!open_) return wr::InvalidHandle;
    paused_ = false;
    do_pause(false);
    return wr::Ok;
}

WaveResult WaveOutDevice::reset() {
    if (!open_) return wr::InvalidHandle;
    do_reset();
    std::lock_guard lock(queue_->mutex());
    queue_->return_all_locked();
    return wr::Ok;
}

WaveResult WaveOutDevice::close() {
    if (!open_) return wr::InvalidHandle;
    {
        std::lock_guard lock(queue_->mutex());
        if (queue_->held_count_locked() > 0) return wr::StillPlaying;
    }
    do_close();
    queue_->detach();
    open_ = false;
    handle_ = 0;
    return wr::Ok;
}

WaveResult WaveOutDevice::position(WaveTime& t) {
    if (!open_) return wr::InvalidHandle;
    do_position(t);
    return wr::Ok;
}

WaveResult WaveOutDevice::device_id(uint32_t& id) const {
    if (!open_) return wr::InvalidHandle;
    id = 0;
    return wr::Ok;
}

WaveResult WaveOutDevice::caps(WaveOutCaps& c) const {
    c = do_caps();
    return wr::Ok;
}

WaveResult WaveOutDevice::get_volume(uint32_t& v) const {
    if (!open_) return wr::InvalidHandle;
    return do_get_volume(v);
}

WaveResult WaveOutDevice::set_volume(uint32_t v) {
    if (!open_) return wr::InvalidHandle;
    return do_set_volume(v);
}

WaveResult WaveOutDevice::get_pitch(uint32_t& p) const {
    if (!open_) return wr::InvalidHandle;
    return do_get_pitch(p);
}

WaveResult WaveOutDevice::set_pitch(uint32_t p) {
    if (!open_) return wr::InvalidHandle;
    return do_set_pitch(p);
}

std::vector<WaveHeader*> WaveOutDevice::take_returned() { return queue_->take_returned(); }

}  // namespace platform::audio
