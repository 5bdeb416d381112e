#include "platform/audio/alsa/alsa_audio.h"

#include "platform/audio/alsa/capture_shortfall.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

namespace platform::audio::alsa {

namespace {

constexpr unsigned kLatencyUs = 200000;
constexpr snd_pcm_uframes_t kPeriodFrames = 512;
// Capture hands over a period at a time (its latency), into a buffer that holds a second:
// a sound server delivers its first data in a burst when a stream starts, and a smaller
// buffer overruns then and loses the test's first second.
constexpr unsigned kCaptureBufferUs = 1000000;
constexpr unsigned kCapturePeriodUs = 20000;

WaveResult open_result(int err) {
    switch (-err) {
    case EBUSY: return wr::Allocated;
    case ENOENT:
    case ENODEV:
    case ENXIO: return wr::NoDriver;
    case ENOMEM: return wr::NoMemory;
    default: return wr::Error;
    }
}

snd_pcm_format_t sample_format(const WaveFormat& f) {
    switch (f.bits_per_sample) {
    case 8: return SND_PCM_FORMAT_U8;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_S16_LE;
    }
}

// A capture buffer of kCaptureBufferUs handed over in periods of kCapturePeriodUs.
int set_capture_params(snd_pcm_t* pcm, const WaveFormat& f) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = f.samples_per_sec;
    unsigned buffer_us = kCaptureBufferUs;
    unsigned period_us = kCapturePeriodUs;
    int err = snd_pcm_hw_params_any(pcm, hw);
    if (err >= 0) err = snd_pcm_hw_params_set_rate_resample(pcm, hw, 1);
    if (err >= 0) err = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (err >= 0) err = snd_pcm_hw_params_set_format(pcm, hw, sample_format(f));
    if (err >= 0) err = snd_pcm_hw_params_set_channels(pcm, hw, f.channels);
    if (err >= 0) err = snd_pcm_hw_params_set_rate(pcm, hw, rate, 0);
    if (err >= 0) err = snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr);
    if (err >= 0) err = snd_pcm_hw_params_set_period_time_near(pcm, hw, &period_us, nullptr);
    if (err >= 0) err = snd_pcm_hw_params(pcm, hw);
    return err;
}

// What a device last failed at, in words that name the device and give the driver's
// reason ("Connection refused" when a sound server has gone): the device's error text for
// that result. Other results keep their general text.
class FailureNote {
public:
    FailureNote(const char* kind, const std::string& name) : kind_(kind), name_(name) {}
    WaveResult note(WaveResult code, const char* step, int err) {
        code_ = code;
        text_ = "The " + std::string(kind_) + " \"" + name_ + "\" could not be " + step + ": " + snd_strerror(err) + ".";
        if (text_.size() > 160) text_ = text_.substr(0, 157) + "...";
        return code;
    }
    void clear() { code_ = wr::Ok; }
    std::string text(WaveResult code) const { return code == code_ && code != wr::Ok ? text_ : wave_error_text(code); }

private:
    const char* kind_;
    std::string name_;
    WaveResult code_ = wr::Ok;
    std::string text_;
};

// ALSA reads its configuration once for the process and keeps it, and a sound server's
// plugin becomes the "default" device only if the server answered at that reading: each open
// reads the configuration afresh, so that a server (or a card) that came since is reached.
int open_afresh(snd_pcm_t*& pcm, const std::string& name, snd_pcm_stream_t stream) {
    snd_config_t* config = nullptr;
    snd_config_update_t* files = nullptr;
    if (snd_config_update_r(&config, &files, nullptr) < 0 || !config) {
        if (config) snd_config_delete(config);
        if (files) snd_config_update_free(files);
        return snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK);
    }
    // An open device keeps nothing of the configuration it was opened with.
    const int err = snd_pcm_open_lconf(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK, config);
    snd_config_delete(config);
    snd_config_update_free(files);
    return err;
}

WaveResult open_pcm(const std::string& name, snd_pcm_stream_t stream, const WaveFormat& f, snd_pcm_t*& pcm,
                    FailureNote& failure) {
    failure.clear();
    int err = open_afresh(pcm, name, stream);
    if (err < 0) {
        pcm = nullptr;
        return failure.note(open_result(err), "opened", err);
    }
    err = stream == SND_PCM_STREAM_CAPTURE
              ? set_capture_params(pcm, f)
              : snd_pcm_set_params(pcm, sample_format(f), SND_PCM_ACCESS_RW_INTERLEAVED, f.channels,
                                   f.samples_per_sec, 1, kLatencyUs);
    if (err < 0) {
        snd_pcm_close(pcm);
        pcm = nullptr;
        return failure.note(wr::BadFormat, "set to the wave format", err);
    }
    return wr::Ok;
}

class AlsaWaveIn : public WaveInDevice {
public:
    AlsaWaveIn(ui::EventLoop& loop, std::string name)
        : WaveInDevice(loop), name_(std::move(name)), failure_("capture device", name_) {}
    ~AlsaWaveIn() override {
        join();
        if (pcm_) snd_pcm_close(pcm_);
    }
    std::string error_text(WaveResult code) const override { return failure_.text(code); }
    std::string source_name() const override { return "\"" + name_ + "\""; }

protected:
    WaveResult do_open(const WaveFormat& f) override {
        format_ = f;
        return open_pcm(name_, SND_PCM_STREAM_CAPTURE, f, pcm_, failure_);
    }
    WaveResult do_start() override {
        failure_.clear();
        if (int err = snd_pcm_prepare(pcm_); err < 0) return failure_.note(wr::Error, "started", err);
        if (int err = snd_pcm_start(pcm_); err < 0) return failure_.note(wr::Error, "started", err);
        start_shortfall();
        gone_ = false;
        running_ = true;
        thread_ = std::thread([this] { run(); });
        return wr::Ok;
    }
    void do_stop() override {
        join();
        if (!pcm_) return;
        // A device that went away has nothing more to give, and its loss was counted then.
        if (!gone_) {
            // What the device holds already was captured during the test: it goes to the
            // blocks before the rest is dropped.
            const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
            std::vector<uint8_t> period(kPeriodFrames * fb);
            for (int guard = 0; guard < 1000; ++guard) {
                const snd_pcm_sframes_t n = snd_pcm_readi(pcm_, period.data(), kPeriodFrames);
                if (n <= 0) break;
                take(period.data(), static_cast<uint64_t>(n), fb);
            }
        }
        look(true);
        snd_pcm_drop(pcm_);
    }
    void do_close() override {
        join();
        if (pcm_) snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    void join() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }

    void run() {
        const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
        std::vector<uint8_t> period(kPeriodFrames * fb);
        while (running_) {
            int w = snd_pcm_wait(pcm_, 100);
            if (!running_) break;
            // A device that has gone (unplugged) cannot be recovered: say so once and stop,
            // rather than waiting on it for ever.
            if (w < 0) {
                if (w == -ENODEV || snd_pcm_recover(pcm_, w, 1) < 0) break;
                look(false);
                continue;
            }
            snd_pcm_sframes_t n = snd_pcm_readi(pcm_, period.data(), kPeriodFrames);
            if (n == -EAGAIN) {
                look(false);
                continue;
            }
            if (n < 0) {
                if (n == -ENODEV || snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) break;
                snd_pcm_start(pcm_);
                look(false);
                continue;
            }
            take(period.data(), static_cast<uint64_t>(n), fb);
            look(false);
        }
        if (!running_) return;
        // Gone: what it had not delivered by now is lost with it. The time after this is no
        // lost sound, however long the stop that ends the capture takes to come.
        gone_ = true;
        device_lost([this] { look(true); });
    }

    // Frames read from the device go to the blocks.
    void take(const uint8_t* data, uint64_t frames, uint32_t fb) {
        fill_blocks(data, static_cast<size_t>(frames) * fb);
        frames_read_ += frames;
    }

    // Sound the device never delivered (an overrun, a server that could keep no more) leaves
    // the recording shorter than the test: counted where it lacks, as frames no block could
    // take are. The device's timestamps keep the clock beside what it holds.
    void start_shortfall() {
        frames_read_ = 0;
        ended_ = false;
        shortfall_.emplace(format_.samples_per_sec);
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        if (snd_pcm_sw_params_current(pcm_, sw) == 0 && snd_pcm_sw_params_set_tstamp_mode(pcm_, sw, SND_PCM_TSTAMP_ENABLE) == 0 &&
            snd_pcm_sw_params_set_tstamp_type(pcm_, sw, SND_PCM_TSTAMP_TYPE_MONOTONIC) == 0)
            snd_pcm_sw_params(pcm_, sw);
    }
    // One look at the device: what it has captured and not handed over, against the clock.
    // The last look (a stop, the device gone) counts a loss still going on.
    void look(bool last) {
        if (!shortfall_ || ended_) return;
        timespec clock{};
        clock_gettime(CLOCK_MONOTONIC, &clock);
        double now = static_cast<double>(clock.tv_sec) + static_cast<double>(clock.tv_nsec) * 1e-9;
        uint64_t held = 0, readable = 0;
        snd_pcm_status_t* status = nullptr;
        snd_pcm_status_alloca(&status);
        if (snd_pcm_status(pcm_, status) == 0 && snd_pcm_status_get_state(status) == SND_PCM_STATE_RUNNING) {
            held = static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(0, snd_pcm_status_get_delay(status)));
            readable = snd_pcm_status_get_avail(status);
            // The time the device's counts belong to, where it tells it on this clock.
            snd_htimestamp_t stamp{};
            snd_pcm_status_get_htstamp(status, &stamp);
            const double at = static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_nsec) * 1e-9;
            if (at > 0 && std::fabs(at - now) < 0.5) now = at;
        }
        if (last) {
            shortfall_->finish(now, frames_read_, held, readable);
            ended_ = true;
        } else {
            shortfall_->observe(now, frames_read_, held, readable);
        }
        for (const CaptureShortfall::Loss& loss : shortfall_->take())
            sound_lost_before(loss.frames, frames_read_ - std::min(frames_read_, loss.at));
    }

    std::string name_;
    FailureNote failure_;
    WaveFormat format_;
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
    bool gone_ = false;  // the capture thread's until it is joined: the device went away
    // The capture thread's own (and the stop's, once it has joined it).
    uint64_t frames_read_ = 0;
    std::optional<CaptureShortfall> shortfall_;
    bool ended_ = false;
};

class AlsaWaveOut : public WaveOutDevice {
public:
    AlsaWaveOut(ui::EventLoop& loop, std::string name)
        : WaveOutDevice(loop), name_(std::move(name)), failure_("playback device", name_) {}
    ~AlsaWaveOut() override {
        join();
        if (pcm_) snd_pcm_close(pcm_);
    }
    std::string error_text(WaveResult code) const override { return failure_.text(code); }

protected:
    WaveResult do_open(const WaveFormat& f) override {
        format_ = f;
        WaveResult r = open_pcm(name_, SND_PCM_STREAM_PLAYBACK, f, pcm_, failure_);
        if (r != wr::Ok) return r;
        restart_counts();
        paused_ = false;
        launch();
        return wr::Ok;
    }
    void do_pause(bool paused) override {
        paused_ = paused;
        if (pcm_) snd_pcm_pause(pcm_, paused ? 1 : 0);
    }
    void do_reset() override {
        join();
        if (pcm_) {
            snd_pcm_drop(pcm_);
            snd_pcm_prepare(pcm_);
        }
        restart_counts();
        launch();
    }
    // Neither dropped nor prepared: on a sound server's plugin a prepare is a new stream. The
    // position counts from the next block on; what the device still holds counts as pending.
    void do_reset_keeping_stream() override {
        join();
        restart_counts();
        launch();
    }
    void do_close() override {
        join();
        if (pcm_) {
            snd_pcm_drop(pcm_);
            snd_pcm_close(pcm_);
        }
        pcm_ = nullptr;
    }
    // Never back (a server's latency estimate wavers), and at a block's end once it went back.
    void do_position(WaveTime& t) override {
        snd_pcm_sframes_t delay = 0;
        if (!pcm_ || snd_pcm_delay(pcm_, &delay) < 0) delay = 0;
        const uint64_t fb = std::max<uint32_t>(1, frame_bytes(format_));
        const uint64_t written = written_.load();
        const uint64_t pending = static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(0, delay)) * fb;
        const uint64_t live = written > pending ? written - pending : 0;
        const uint64_t at = std::max({live, played_out_.load(), reported_.load()});
        reported_ = at;
        t.unit = WaveTime::Unit::Bytes;
        t.value = static_cast<uint32_t>(at);
    }

private:
    // The position counts from the next block written on.
    void restart_counts() {
        written_ = 0;
        played_out_ = 0;
        reported_ = 0;
        head_offset_ = 0;
        written_ends_.clear();
    }
    void launch() {
        running_ = true;
        thread_ = std::thread([this] { run(); });
    }
    void join() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }

    // The bytes the device has played so far: written, less what it still holds.
    uint64_t played_bytes(uint32_t fb) {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm_, &delay) < 0) delay = 0;
        // Run dry, a sound server's plugin goes on telling the last few frames it holds: they
        // count as played once their time (and a margin) has passed.
        if (snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN) {
            const auto now = std::chrono::steady_clock::now();
            if (!dry_since_) dry_since_ = now;
            const double rate = std::max<uint32_t>(1, format_.samples_per_sec);
            if (std::chrono::duration<double>(now - *dry_since_).count() > static_cast<double>(delay) / rate + 0.05)
                delay = 0;
        } else {
            dry_since_.reset();
        }
        const uint64_t pending = static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(0, delay)) * fb;
        const uint64_t written = written_.load();
        return written > pending ? written - pending : 0;
    }

    // A block goes back once the device has played it, not when it was handed over: the end
    // of a play (and a close right after it) must not cut the sound still in the device.
    void run() {
        const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
        while (running_) {
            const uint8_t* data = nullptr;
            size_t frames = 0;
            bool waiting_to_play = false;
            {
                std::lock_guard lock(queue().mutex());
                const uint64_t played = written_ends_.empty() ? 0 : played_bytes(fb);
                while (!written_ends_.empty() && written_ends_.front() <= played) {
                    played_out_ = written_ends_.front();
                    queue().complete_head_locked();
                    written_ends_.pop_front();
                }
                const auto& held = queue().held_locked();
                WaveHeader* h = written_ends_.size() < held.size() ? held[written_ends_.size()] : nullptr;
                if (h && head_offset_ >= h->buffer_length / fb * fb) {
                    written_ends_.push_back(written_.load());
                    head_offset_ = 0;
                    continue;
                }
                if (h && !paused_) {
                    data = h->data + head_offset_;
                    frames = (h->buffer_length / fb * fb - head_offset_) / fb;
                }
                waiting_to_play = !written_ends_.empty();
            }
            if (!data) {
                // Nothing more to hand over: what the device holds must play even when it is
                // less than its start threshold.
                if (waiting_to_play && !paused_ && snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            int w = snd_pcm_wait(pcm_, 100);
            if (!running_) break;
            if (w < 0) {
                if (!recovered(w)) break;
                continue;
            }
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, std::min<size_t>(frames, kPeriodFrames));
            if (n == -EAGAIN) continue;
            if (n < 0) {
                if (!recovered(static_cast<int>(n))) break;
                continue;
            }
            std::lock_guard lock(queue().mutex());
            head_offset_ += static_cast<uint32_t>(n) * fb;
            written_ += static_cast<uint64_t>(n) * fb;
        }
        // A device that has gone (unplugged, its sound server ended) cannot be recovered: its
        // blocks go back, so the play ends and the device can be closed, rather than the
        // thread retrying it for ever.
        if (running_) device_lost();
    }
    // An underrun or a suspend is recovered; a device that has gone is not.
    bool recovered(int err) { return err != -ENODEV && snd_pcm_recover(pcm_, err, 1) >= 0; }

    std::string name_;
    FailureNote failure_;
    WaveFormat format_;
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<bool> paused_{false};
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> played_out_{0};  // the end of the last block that went back
    std::atomic<uint64_t> reported_{0};    // the last position told
    uint32_t head_offset_ = 0;  // guarded by the queue's mutex
    // Where each block handed over but not yet played ends, in bytes written; the device
    // thread's own. These blocks lead the queue, in order.
    std::deque<uint64_t> written_ends_;
    std::optional<std::chrono::steady_clock::time_point> dry_since_;
    std::thread thread_;
};

}  // namespace

AlsaAudioSystem::AlsaAudioSystem(ui::EventLoop& loop, std::string capture_device, std::string playback_device)
    : loop_(loop), capture_(std::move(capture_device)), playback_(std::move(playback_device)) {}

std::unique_ptr<WaveInDevice> AlsaAudioSystem::make_wave_in() {
    return std::make_unique<AlsaWaveIn>(loop_, capture_);
}

std::unique_ptr<WaveOutDevice> AlsaAudioSystem::make_wave_out() {
    return std::make_unique<AlsaWaveOut>(loop_, playback_);
}

std::string AlsaAudioSystem::capture_problem() const {
    snd_pcm_t* pcm = nullptr;
    if (const int err = open_afresh(pcm, capture_, SND_PCM_STREAM_CAPTURE); err < 0) {
        FailureNote failure("capture device", capture_);
        return failure.text(failure.note(open_result(err), "opened", err));
    }
    snd_pcm_close(pcm);
    return {};
}

bool AlsaAudioSystem::capture_available() const { return capture_problem().empty(); }

}  // namespace platform::audio::alsa
