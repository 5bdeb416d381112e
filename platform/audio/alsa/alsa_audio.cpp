#include "platform/audio/alsa/alsa_audio.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace platform::audio::alsa {

namespace {

constexpr unsigned kLatencyUs = 200000;
constexpr snd_pcm_uframes_t kPeriodFrames = 512;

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

WaveResult open_pcm(const std::string& name, snd_pcm_stream_t stream, const WaveFormat& f, snd_pcm_t*& pcm) {
    int err = snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK);
    if (err < 0) {
        pcm = nullptr;
        return open_result(err);
    }
    snd_pcm_format_t sf = SND_PCM_FORMAT_S16_LE;
    switch (f.bits_per_sample) {
    case 8: sf = SND_PCM_FORMAT_U8; break;
    case 24: sf = SND_PCM_FORMAT_S24_3LE; break;
    case 32: sf = SND_PCM_FORMAT_S32_LE; break;
    default: break;
    }
    err = snd_pcm_set_params(pcm, sf, SND_PCM_ACCESS_RW_INTERLEAVED, f.channels, f.samples_per_sec, 1,
                             kLatencyUs);
    if (err < 0) {
        snd_pcm_close(pcm);
        pcm = nullptr;
        return wr::BadFormat;
    }
    return wr::Ok;
}

class AlsaWaveIn : public WaveInDevice {
public:
    AlsaWaveIn(ui::EventLoop& loop, std::string name) : WaveInDevice(loop), name_(std::move(name)) {}
    ~AlsaWaveIn() override {
        join();
        if (pcm_) snd_pcm_close(pcm_);
    }

protected:
    WaveResult do_open(const WaveFormat& f) override {
        format_ = f;
        return open_pcm(name_, SND_PCM_STREAM_CAPTURE, f, pcm_);
    }
    WaveResult do_start() override {
        if (snd_pcm_prepare(pcm_) < 0) return wr::Error;
        if (snd_pcm_start(pcm_) < 0) return wr::Error;
        running_ = true;
        thread_ = std::thread([this] { run(); });
        return wr::Ok;
    }
    void do_stop() override {
        join();
        if (pcm_) snd_pcm_drop(pcm_);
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
                continue;
            }
            snd_pcm_sframes_t n = snd_pcm_readi(pcm_, period.data(), kPeriodFrames);
            if (n == -EAGAIN) continue;
            if (n < 0) {
                if (n == -ENODEV || snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) break;
                snd_pcm_start(pcm_);
                continue;
            }
            fill_blocks(period.data(), static_cast<size_t>(n) * fb);
        }
        if (running_) device_lost();
    }

    std::string name_;
    WaveFormat format_;
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

class AlsaWaveOut : public WaveOutDevice {
public:
    AlsaWaveOut(ui::EventLoop& loop, std::string name) : WaveOutDevice(loop), name_(std::move(name)) {}
    ~AlsaWaveOut() override {
        join();
        if (pcm_) snd_pcm_close(pcm_);
    }

protected:
    WaveResult do_open(const WaveFormat& f) override {
        format_ = f;
        WaveResult r = open_pcm(name_, SND_PCM_STREAM_PLAYBACK, f, pcm_);
        if (r != wr::Ok) return r;
        written_ = 0;
        head_offset_ = 0;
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
        written_ = 0;
        head_offset_ = 0;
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
    void do_position(WaveTime& t) override {
        snd_pcm_sframes_t delay = 0;
        if (!pcm_ || snd_pcm_delay(pcm_, &delay) < 0) delay = 0;
        const uint64_t fb = std::max<uint32_t>(1, frame_bytes(format_));
        const uint64_t written = written_.load();
        const uint64_t pending = static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(0, delay)) * fb;
        t.unit = WaveTime::Unit::Bytes;
        t.value = static_cast<uint32_t>(written > pending ? written - pending : 0);
    }

private:
    void launch() {
        running_ = true;
        thread_ = std::thread([this] { run(); });
    }
    void join() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }

    void run() {
        const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
        while (running_) {
            const uint8_t* data = nullptr;
            size_t frames = 0;
            {
                std::lock_guard lock(queue().mutex());
                WaveHeader* h = queue().head_locked();
                if (h && head_offset_ >= h->buffer_length / fb * fb) {
                    queue().complete_head_locked();
                    head_offset_ = 0;
                    continue;
                }
                if (h && !paused_) {
                    data = h->data + head_offset_;
                    frames = (h->buffer_length / fb * fb - head_offset_) / fb;
                }
            }
            if (!data) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            int w = snd_pcm_wait(pcm_, 100);
            if (!running_) break;
            if (w < 0) {
                snd_pcm_recover(pcm_, w, 1);
                continue;
            }
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, std::min<size_t>(frames, kPeriodFrames));
            if (n == -EAGAIN) continue;
            if (n < 0) {
                snd_pcm_recover(pcm_, static_cast<int>(n), 1);
                continue;
            }
            std::lock_guard lock(queue().mutex());
            head_offset_ += static_cast<uint32_t>(n) * fb;
            written_ += static_cast<uint64_t>(n) * fb;
        }
    }

    std::string name_;
    WaveFormat format_;
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<bool> paused_{false};
    std::atomic<uint64_t> written_{0};
    uint32_t head_offset_ = 0;  // guarded by the queue's mutex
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

bool AlsaAudioSystem::capture_available() const {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, capture_.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return false;
    snd_pcm_close(pcm);
    return true;
}

}  // namespace platform::audio::alsa
