// A simulated sound card for tests and for machines without one. Its line
// input plays a SimSource, paced by the event loop's clock (virtual in tests,
// so as fast as the test advances it); its playback sink keeps what was played
// and reports its position in one chosen unit. Faults can be injected: a
// refused open, a failed start, a refused block, a short block, a full disk, a stall.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_source.h"

namespace platform::audio::sim {

struct SimFaults {
    bool refuse_open_in = false;        // wave-in open answers open_in_refusal
    WaveResult open_in_refusal = wr::Allocated;
    // The capture device goes away at this time of the loop's clock; gone in a stall, it
    // never delivers what it held of the stall.
    int64_t vanish_in_at_ms = -1;
    bool fail_start_in = false;         // wave-in start answers an error
    int32_t refuse_add_buffer_from = -1;  // the n-th and later adds since open fail
    int32_t short_block_index = -1;     // the n-th filled block since open comes back short
    uint32_t short_block_bytes = 0;     // ... with this many bytes
    // The card delivers nothing from this time of the loop's clock for stall_in_ms (as when
    // the program is stopped), then what it holds of that time at once; it holds at most
    // stall_holds_ms of it (below 0: all) and loses the rest, as a device that overruns.
    int64_t stall_in_at_ms = -1;
    int64_t stall_in_ms = 0;
    int64_t stall_holds_ms = -1;
    // The playback device goes away at this time of the loop's clock (its sound server ended):
    // what it holds comes back unplayed, and it does not open again while this is set.
    int64_t vanish_out_at_ms = -1;
    bool refuse_open_out = false;
    bool fail_prepare_out = false;
    int32_t refuse_write_from = -1;     // the n-th and later writes since open fail
};

struct SimPlayback {
    std::vector<uint8_t> played;           // every byte the sink has played, in order
    std::vector<WaveFormat> opened_with;   // the format of each open
    WaveTime::Unit position_unit = WaveTime::Unit::Bytes;  // the unit positions come in
    WaveOutCaps caps{true, true, true};
    uint32_t volume = 0xFFFFFFFF;
    uint32_t pitch = 0x00010000;
    std::vector<uint32_t> pitch_requests;
    std::vector<uint32_t> volume_requests;
};

class SimAudioSystem : public AudioSystem {
public:
    explicit SimAudioSystem(ui::EventLoop& loop, int32_t tick_ms = 10);
    ~SimAudioSystem() override;

    std::string name() const override { return "sim"; }
    std::unique_ptr<WaveInDevice> make_wave_in() override;
    std::unique_ptr<WaveOutDevice> make_wave_out() override;
    std::unique_ptr<RecordFile> create_record_file(const std::string& path) override;

    // The line input; nullptr gives silence.
    void set_source(std::shared_ptr<SimSource> source) { source_ = std::move(source); }
    SimSource* source() const { return source_.get(); }

    SimFaults& faults() { return faults_; }
    SimPlayback& playback() { return playback_; }
    // Bytes the disk under recordings can still take; below 0 unlimited.
    void set_disk_free(int64_t bytes) { disk_->free_bytes = bytes; }
    int64_t disk_free() const { return disk_->free_bytes; }

    ui::EventLoop& loop() const { return loop_; }
    int32_t tick_ms() const { return tick_ms_; }

private:
    ui::EventLoop& loop_;
    int32_t tick_ms_;
    std::shared_ptr<SimSource> source_;
    SimFaults faults_;
    SimPlayback playback_;
    std::shared_ptr<DiskBudget> disk_;
};

}  // namespace platform::audio::sim
