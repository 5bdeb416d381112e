/*
 * Simulates capture and playback by turning time on the event loop's clock into frames or bytes. A
 * repeating timer drives each device, but amounts come from the time that has passed, so a late
 * tick just moves more data. Capture renders the source, converts it to the device format and
 * fills the queued blocks; playback copies queued blocks into a record of what was played and
 * completes them. Both devices read the faults, and playback its settings, from the shared
 * SimAudioSystem as they run, so a change there affects an open device.
 */
#include "platform/audio/sim/sim_audio.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "platform/ui/event_loop.h"

namespace platform::audio::sim {

namespace {

// Converts 16-bit stereo frames to the device format, appending to `out`.
void convert_frames(const int16_t* lr, size_t frames, const WaveFormat& f, std::vector<uint8_t>& out) {
    // Any channel count but 2 is handled as mono.
    const bool stereo = f.channels == 2;
    const size_t channels = stereo ? 2 : 1;
    const size_t bytes = f.bits_per_sample / 8;
    // Sized once and written in place: this runs for every sample the card makes.
    const size_t start = out.size();
    out.resize(start + frames * channels * bytes);
    uint8_t* p = out.data() + start;
    if (stereo && bytes == 2 && std::endian::native == std::endian::little) {
        std::memcpy(p, lr, frames * 4);  // the frames are already what the card delivers
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        int16_t s[2] = {lr[2 * i], lr[2 * i + 1]};
        // The sum is taken in 32 bits, as two loud 16-bit samples would overflow: 30000 and 20000
        // average to 25000.
        if (!stereo) s[0] = static_cast<int16_t>((static_cast<int32_t>(s[0]) + s[1]) / 2);
        for (size_t ch = 0; ch < channels; ++ch) {
            // 8-bit samples are unsigned, so the high byte is shifted up by 128: silence 0 becomes
            // 128, and -32768 becomes 0.
            if (bytes == 1) {
                *p++ = static_cast<uint8_t>((s[ch] >> 8) + 128);
                continue;
            }
            // Wider samples carry the 16 bits at the top, little-endian.
            for (size_t k = 0; k + 2 < bytes; ++k) *p++ = 0;
            *p++ = static_cast<uint8_t>(s[ch] & 0xFF);
            *p++ = static_cast<uint8_t>((s[ch] >> 8) & 0xFF);
        }
    }
}

// The repeating loop timer that paces a simulated device. Stopping twice is harmless, and a
// tick already on its way when the owner is gone does nothing.
class Ticker {
public:
    explicit Ticker(ui::EventLoop& loop) : loop_(loop) {}
    ~Ticker() { stop(); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    void start(int32_t interval_ms, std::function<void()> tick) {
        // The callback holds only a weak reference, so the token expires with the Ticker and a
        // late tick does not reach the destroyed owner.
        auto alive = std::weak_ptr<int>(alive_);
        // The old timer id is overwritten here, so a running ticker must be stopped before it is
        // started again.
        timer_ = loop_.start_timer(interval_ms, [alive, tick = std::move(tick)] {
            if (!alive.expired()) tick();
        });
        on_ = true;
    }
    void stop() {
        if (on_) loop_.stop_timer(timer_);
        on_ = false;
    }
    bool on() const { return on_; }

private:
    ui::EventLoop& loop_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    ui::TimerId timer_ = 0;
    bool on_ = false;
};

// Capture side: each tick works out how many frames are due since the start and makes those not
// yet accounted for.
class SimWaveIn : public WaveInDevice {
public:
    explicit SimWaveIn(SimAudioSystem& sys) : WaveInDevice(sys.loop()), sys_(sys), ticker_(sys.loop()) {}

protected:
    WaveResult do_open(const WaveFormat& f) override {
        if (sys_.faults().refuse_open_in) return sys_.faults().open_in_refusal;
        format_ = f;
        // Counted from open, not from start, so short_block_index goes on across a stop and
        // restart.
        filled_ = 0;
        return wr::Ok;
    }
    WaveResult do_start() override {
        if (sys_.faults().fail_start_in) return wr::Error;
        // t0_ and made_ belong together: frames due are counted from t0_, so both restart at once.
        t0_ = sys_.loop().now_ms();
        made_ = 0;
        ticker_.start(sys_.tick_ms(), [this] { produce_due(); });
        return wr::Ok;
    }
    void do_stop() override {
        // The frames up to this moment are made first; with the ticker stopped, produce_due would
        // return at once.
        produce_due();
        ticker_.stop();
    }
    void do_close() override { ticker_.stop(); }
    WaveResult do_add_buffer(uint32_t n) override {
        const int32_t from = sys_.faults().refuse_add_buffer_from;
        if (from >= 0 && static_cast<int64_t>(n) >= from) return wr::NoMemory;
        return wr::Ok;
    }
    uint32_t fill_limit_locked(uint32_t whole_frames) override {
        const SimFaults& faults = sys_.faults();
        // filled_ is 0 for the first block, so index 0 shortens that one; the default of -1
        // matches none.
        if (static_cast<int64_t>(filled_) != faults.short_block_index) return whole_frames;
        const uint32_t fb = frame_bytes(format_);
        // Rounded down to whole frames: 10 bytes with 4-byte frames give 8.
        return std::min(whole_frames, faults.short_block_bytes / fb * fb);
    }
    void block_filled_locked() override { ++filled_; }
    std::string source_name() const override { return "the simulated line input"; }

private:
    void produce_due() {
        if (!ticker_.on()) return;
        const int64_t vanish = sys_.faults().vanish_in_at_ms;
        const bool vanished = vanish >= 0 && sys_.loop().now_ms() >= vanish;
        // Time stops at the moment of vanishing, however late the tick that notices it. If that
        // moment lies before the start, the elapsed time is 0 and not negative.
        const int64_t elapsed = (vanished ? std::max(vanish, t0_) : sys_.loop().now_ms()) - t0_;
        // Counting from the start keeps rounding from adding up: at 44100 Hz, 15 ms give 661
        // frames and 20 ms give 882, so the second tick makes 221.
        const uint64_t due = static_cast<uint64_t>(elapsed) * format_.samples_per_sec / 1000;
        const SimFaults& faults = sys_.faults();
        // Whether the device was in a stall is judged at the time it vanished, not at the time of
        // this tick.
        const int64_t now = vanished ? vanish : sys_.loop().now_ms();
        const bool stalled =
            faults.stall_in_at_ms >= 0 && now >= faults.stall_in_at_ms && now < faults.stall_in_at_ms + faults.stall_in_ms;
        if (stalled && vanished) {
            // Gone in a stall: what it had not delivered of the line never comes.
            ticker_.stop();
            const uint64_t undelivered = due > made_ ? due - made_ : 0;
            // The source is still rendered, so it stays in step with the clock although nobody
            // hears these frames.
            skip(static_cast<size_t>(undelivered));
            made_ = std::max(made_, due);
            device_lost([&] { sound_lost(undelivered); });
            return;
        }
        // made_ is left alone, so the first tick after the stall finds all the stalled time still
        // due.
        if (stalled) return;  // the line goes on, nothing is delivered
        if (due > made_) {
            size_t n = static_cast<size_t>(due - made_);
            // Moved on before blocks are filled, so a nested call would not make the same frames
            // again.
            made_ = due;
            // After a stall the card holds only so much of what it could not deliver.
            const uint64_t holds = faults.stall_holds_ms < 0
                                       ? n
                                       : static_cast<uint64_t>(faults.stall_holds_ms) * format_.samples_per_sec / 1000;
            // At 8000 Hz with 4000 frames due and 200 ms held, 1600 are kept and the 2400 oldest
            // are dropped. The limit applies to every delivery, so one shorter than the tick loses
            // sound even without a stall.
            if (n > holds) {
                const size_t dropped = n - static_cast<size_t>(holds);
                skip(dropped);
                sound_lost(dropped);
                n -= dropped;
            }
            // The source renders stereo, so two samples are needed per frame even for a mono
            // format. The buffer only grows, to save allocations.
            if (scratch_.size() < n * 2) scratch_.resize(n * 2);
            if (SimSource* src = sys_.source())
                src->render(scratch_.data(), n);
            else
                std::fill_n(scratch_.begin(), n * 2, int16_t{0});
            bytes_.clear();
            convert_frames(scratch_.data(), n, format_, bytes_);
            fill_blocks(bytes_.data(), bytes_.size());
        }
        // Checked last, so the frames from before the device vanished are delivered before the
        // loss is reported.
        if (vanished) {
            ticker_.stop();
            device_lost();
        }
    }

    // The line plays on through frames the card lost.
    void skip(size_t frames) {
        SimSource* src = sys_.source();
        if (!src) return;
        if (scratch_.size() < frames * 2) scratch_.resize(frames * 2);
        src->render(scratch_.data(), frames);
    }

    SimAudioSystem& sys_;
    WaveFormat format_;
    Ticker ticker_;
    int64_t t0_ = 0;
    // Frames since t0_ that were delivered or given up as lost.
    uint64_t made_ = 0;
    uint32_t filled_ = 0;
    std::vector<int16_t> scratch_;
    std::vector<uint8_t> bytes_;
};

// A device setting the sink keeps (volume, pitch): refused when its capability is off;
// each accepted request is recorded.
WaveResult read_setting(bool supported, uint32_t kept, uint32_t& value) {
    if (!supported) return wr::NotSupported;
    value = kept;
    return wr::Ok;
}

WaveResult keep_setting(bool supported, uint32_t value, uint32_t& kept, std::vector<uint32_t>& requests) {
    if (!supported) return wr::NotSupported;
    requests.push_back(value);
    kept = value;
    return wr::Ok;
}

// Playback side: the calls that write, pause, reset or ask for the position first settle the time
// up to now, so results do not depend on when the last tick came.
class SimWaveOut : public WaveOutDevice {
public:
    explicit SimWaveOut(SimAudioSystem& sys) : WaveOutDevice(sys.loop()), sys_(sys), ticker_(sys.loop()) {}

protected:
    WaveResult do_open(const WaveFormat& f) override {
        if (sys_.faults().refuse_open_out) return wr::Allocated;
        if (vanished()) return wr::NoDriver;
        gone_ = false;
        format_ = f;
        sys_.playback().opened_with.push_back(f);
        position_ = 0;
        head_offset_ = 0;
        carry_ = 0;
        paused_ = false;
        // Playing time is measured from here, so what passed before the open is not charged to the
        // first block.
        last_ = sys_.loop().now_ms();
        ticker_.start(sys_.tick_ms(), [this] { consume_due(); });
        return wr::Ok;
    }
    WaveResult do_prepare() override { return sys_.faults().fail_prepare_out ? wr::NoMemory : wr::Ok; }
    WaveResult do_write(uint32_t n) override {
        const int32_t from = sys_.faults().refuse_write_from;
        if (from >= 0 && static_cast<int64_t>(n) >= from) return wr::NoMemory;
        consume_due();  // time spent idle is not playing time
        // Settling the time may just have found that the device vanished, so gone_ is read after
        // it.
        return gone_ ? wr::NoDriver : wr::Ok;
    }
    void do_pause(bool paused) override {
        // The time so far belongs to the old state; changing paused_ first would drop time that
        // was played or play time that was paused.
        consume_due();
        paused_ = paused;
    }
    void do_reset() override {
        // Runs before the lock is taken, because play_until takes the queue's mutex itself.
        consume_due();
        std::lock_guard lock(queue().mutex());
        position_ = 0;
        head_offset_ = 0;
        carry_ = 0;
    }
    void do_close() override { ticker_.stop(); }
    void do_position(WaveTime& t) override {
        consume_due();
        // At least 1, so a format with zero sizes does not divide by zero.
        const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
        const uint64_t rate = std::max<uint32_t>(1, format_.avg_bytes_per_sec);
        t.unit = sys_.playback().position_unit;
        switch (t.unit) {
        // At 176400 bytes per second, 44100 bytes played are 250 ms.
        case WaveTime::Unit::Ms: t.value = static_cast<uint32_t>(position_ * 1000 / rate); break;
        case WaveTime::Unit::Samples: t.value = static_cast<uint32_t>(position_ / fb); break;
        default: t.value = static_cast<uint32_t>(position_); break;
        }
    }
    WaveOutCaps do_caps() const override { return sys_.playback().caps; }
    WaveResult do_get_volume(uint32_t& v) const override {
        return read_setting(sys_.playback().caps.volume, sys_.playback().volume, v);
    }
    WaveResult do_set_volume(uint32_t v) override {
        SimPlayback& p = sys_.playback();
        return keep_setting(p.caps.volume, v, p.volume, p.volume_requests);
    }
    WaveResult do_get_pitch(uint32_t& p) const override {
        return read_setting(sys_.playback().caps.pitch, sys_.playback().pitch, p);
    }
    WaveResult do_set_pitch(uint32_t p) override {
        SimPlayback& pb = sys_.playback();
        return keep_setting(pb.caps.pitch, p, pb.pitch, pb.pitch_requests);
    }

private:
    bool vanished() const {
        const int64_t at = sys_.faults().vanish_out_at_ms;
        return at >= 0 && sys_.loop().now_ms() >= at;
    }
    void consume_due() {
        const bool gone_now = !gone_ && vanished();
        // Plays up to the moment of vanishing and no further, but not to a time before last_,
        // which would make the elapsed time negative.
        play_until(gone_now ? std::max(sys_.faults().vanish_out_at_ms, last_) : sys_.loop().now_ms());
        if (!gone_now) return;
        // Set before device_lost is called, so a nested call plays nothing and the loss is
        // reported once per open. play_until has released the queue's mutex by now.
        gone_ = true;
        ticker_.stop();
        device_lost();
    }
    void play_until(int64_t now) {
        if (gone_) return;
        const int64_t ms = now - last_;
        // Moved on even while paused or with an empty queue, so that time is not made up for
        // later.
        last_ = now;
        if (paused_) return;
        std::lock_guard lock(queue().mutex());
        WaveHeader* h = queue().head_locked();
        if (!h) {
            carry_ = 0;
            return;
        }
        // Holds bytes times 1000, and the rest below one byte carries over: at 11025 bytes per
        // second, four ticks of 10 ms play 110, 110, 110 and 111 bytes, 441 in all.
        carry_ += static_cast<uint64_t>(ms) * format_.avg_bytes_per_sec;
        uint64_t n = carry_ / 1000;
        carry_ %= 1000;
        auto& played = sys_.playback().played;
        // The second condition completes an empty block even when no bytes are due; otherwise it
        // would hold up the queue until the next byte.
        while (h && (n > 0 || head_offset_ >= h->buffer_length)) {
            // One step stays within one block: with 100 bytes due and 40 left in the head, 40 are
            // taken here and 60 come from the next block.
            const uint64_t take = std::min<uint64_t>(n, h->buffer_length - head_offset_);
            played.insert(played.end(), h->data + head_offset_, h->data + head_offset_ + take);
            head_offset_ += static_cast<uint32_t>(take);
            position_ += take;
            n -= take;
            if (head_offset_ >= h->buffer_length) {
                queue().complete_head_locked();
                head_offset_ = 0;
                h = queue().head_locked();
            }
        }
        // When the queue runs dry, the time left over is dropped and not credited to the next
        // block.
        if (!h) carry_ = 0;
    }

    SimAudioSystem& sys_;
    WaveFormat format_;
    Ticker ticker_;
    bool paused_ = false;
    bool gone_ = false;
    int64_t last_ = 0;
    uint64_t carry_ = 0;
    uint64_t position_ = 0;
    // Bytes of the head block already played; it goes back to 0 when that block completes, while
    // position_ runs on across blocks.
    uint32_t head_offset_ = 0;
};

}  // namespace

// A tick that is zero or negative becomes 10 ms. The disk budget starts out unlimited.
SimAudioSystem::SimAudioSystem(ui::EventLoop& loop, int32_t tick_ms)
    : loop_(loop), tick_ms_(tick_ms > 0 ? tick_ms : 10), disk_(std::make_shared<DiskBudget>()) {}

SimAudioSystem::~SimAudioSystem() = default;

// The devices keep a reference to this system, so it must outlive them.
std::unique_ptr<WaveInDevice> SimAudioSystem::make_wave_in() { return std::make_unique<SimWaveIn>(*this); }

std::unique_ptr<WaveOutDevice> SimAudioSystem::make_wave_out() { return std::make_unique<SimWaveOut>(*this); }

std::unique_ptr<RecordFile> SimAudioSystem::create_record_file(const std::string& path) {
    // The files share one budget: each draws on the same free bytes, and set_disk_free also
    // affects files already open.
    return RecordFile::create(path, disk_);
}

}  // namespace platform::audio::sim
