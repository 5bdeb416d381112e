/*
 * Capture accepts an open and a start but hands over no data. Playback completes whatever is
 * queued as soon as it is told of it, except while paused; then the blocks wait for the pause to
 * end. The bytes of completed blocks add up to the reported position, which starts again at zero
 * on open and reset.
 */
#include "platform/audio/null/null_audio.h"

namespace platform::audio::null {

namespace {

class NullWaveIn : public WaveInDevice {
public:
    using WaveInDevice::WaveInDevice;

protected:
    WaveResult do_open(const WaveFormat&) override { return wr::Ok; }
    WaveResult do_start() override { return wr::Ok; }
    void do_stop() override {}
    void do_close() override {}
};

class NullWaveOut : public WaveOutDevice {
public:
    using WaveOutDevice::WaveOutDevice;

protected:
    WaveResult do_open(const WaveFormat&) override {
        played_ = 0;
        return wr::Ok;
    }
    void do_queued() override {
        if (!paused_) finish_all();
    }
    void do_pause(bool paused) override {
        paused_ = paused;
        if (!paused_) finish_all();
    }
    void do_reset() override { played_ = 0; }
    void do_close() override {}
    void do_position(WaveTime& t) override {
        t.unit = WaveTime::Unit::Bytes;
        // The count is cut to 32 bits, so the reported position wraps after 4 GiB.
        t.value = static_cast<uint32_t>(played_);
    }

private:
    void finish_all() {
        std::lock_guard lock(queue().mutex());
        // The length is added before the block is completed, while the header is still at the head
        // of the queue.
        while (WaveHeader* h = queue().head_locked()) {
            played_ += h->buffer_length;
            queue().complete_head_locked();
        }
    }
    uint64_t played_ = 0;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<WaveInDevice> NullAudioSystem::make_wave_in() {
    return std::make_unique<NullWaveIn>(loop_);
}

std::unique_ptr<WaveOutDevice> NullAudioSystem::make_wave_out() {
    return std::make_unique<NullWaveOut>(loop_);
}

}  // namespace platform::audio::null
