// Capture: eight blocks cycle between the device and OnWimData, which writes
// each to the recording, measures it, copies it for the host and gives it back.
// A stop lets the device return its blocks; the last one finishes the file and
// closes the device.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "controls/duowav/duo_wav_ctrl.h"
#include "controls/duowav/duo_wav_messages.h"
#include "controls/duowav/record_writer.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/handler_guard.h"

namespace controls::duowav {

namespace audio = platform::audio;
using audio::WaveHeader;
namespace wr = audio::wr;

Variant CDuoWavCtrl::WaveInGetBuffer() {
    const size_t n = static_cast<size_t>(std::max(0, WaveInBufferSize_));
    // Before the first open and after a close there is no copy: zeros stand for it.
    const size_t copied = std::min(n, copy_block_.size());
    std::vector<uint8_t> bytes(copy_block_.begin(), copy_block_.begin() + static_cast<std::ptrdiff_t>(copied));
    bytes.resize(n, 0);
    return Variant(platform::basic::VariantArray::bytes(std::move(bytes), 0));
}

int32_t CDuoWavCtrl::WaveInRecord() {
    if (capturing_) {
        soft_message("Already recording.");
        return 1;
    }
    if (WaveInSaveToFile_ && WaveInFilename_.empty()) {
        show_message("No wave in file name specified - using RECORD.WAV.");
        WaveInFilename_ = "RECORD.WAV";
    }
    if (playing_) {
        if (bWaveOutPlayFromFile && WaveOutFilename_ == WaveInFilename_) {
            show_message("The filename is being used for Playback. Please use another filename");
            return 1;
        }
        if (in_format_.samples_per_sec != out_format_.samples_per_sec) {
            show_message(
                "If you are playing a wave file currently, please ensure that the recording sampling rate is the "
                "same as the wave playback sampling rate.");
            return 1;
        }
    }
    // A stop still draining: finish that recording before a new one starts.
    if (in_open_) CTWAVEInClose();
    in_lost_.clear();
    const int32_t opened = CTWAVEInOpen(WaveInFilename_);
    // The device's own text has said why it refused; only a device that another program
    // holds gets the words about other programs too.
    if (opened == 2 && in_refused_ == wr::Allocated) {
        show_message(
            "The WAVE IN device has been allocated ! Please check that you have installed the full duplex sound "
            "driver and also ensure that there are no other active application using the WAVE IN device.");
        return 1;
    }
    if (opened != 0) return 1;
    if (CTWAVEInStart() != 0) {
        CTWAVEInClose();
        return 1;
    }
    return 0;
}

void CDuoWavCtrl::WaveInStop() {
    if (capturing_) CTWAVEInStop();
}

void CDuoWavCtrl::WaveInClose() {
    CTWAVEInStop();
    capturing_ = false;
    CTWAVEInClose();
}

int32_t CDuoWavCtrl::WaveInGetDeviceHandle() const { return in_device_ ? in_device_->handle() : 0; }

int32_t CDuoWavCtrl::CTWAVEInOpen(const std::string& file_name) {
    if (in_open_) return 1;
    const size_t size = static_cast<size_t>(std::max(0, WaveInBufferSize_));
    try {
        for (auto& b : in_blocks_) {
            b = std::make_unique<Block>();
            b->data.assign(size, 0);
            b->header = WaveHeader{};
            b->header.data = b->data.data();
            b->header.buffer_length = static_cast<uint32_t>(size);
        }
    } catch (const std::bad_alloc&) {
        release_in_blocks();
        show_message(audio::wave_error_text(wr::NoMemory));
        return 1;
    }
    in_format_ = audio::WaveFormat::pcm(static_cast<uint32_t>(WaveInSamplesPerSecond_),
                                        static_cast<uint16_t>(WaveInBitsPerSample_),
                                        static_cast<uint16_t>(WaveInChannels_));

    // A device made anew at every open: a card or a sound server that came since is used.
    audio::AudioSystem* system = audio::audio_system();
    in_device_ = system ? system->make_wave_in() : nullptr;
    if (!in_device_) {
        in_refused_ = wr::NoDriver;
        show_message(audio::wave_error_text(wr::NoDriver));
        release_in_blocks();
        return 2;
    }
    const audio::WaveResult r = in_device_->open(in_format_, this);
    in_refused_ = r;
    if (r != wr::Ok) {
        show_message(in_device_->error_text(r));
        in_device_.reset();
        release_in_blocks();
        return 2;
    }
    if (WaveInSaveToFile_ && record_writer().create(this, file_name, in_format_) != 0) {
        in_device_->close();
        in_device_.reset();
        release_in_blocks();
        return 1;
    }
    copy_block_.assign(size, 0);
    in_open_ = true;
    nInBuffer = 0;
    return 0;
}

int32_t CDuoWavCtrl::CTWAVEInStart() {
    if (!in_open_) return 1;
    nInBuffer = 0;
    for (auto& b : in_blocks_) {
        audio::WaveResult r = in_device_->prepare(b->header);
        if (r == wr::Ok) r = in_device_->add_buffer(b->header);
        if (r != wr::Ok) {
            record_writer().close(this);
            show_message(in_device_->error_text(r));
            return 1;
        }
        ++nInBuffer;
    }
    const audio::WaveResult r = in_device_->start();
    if (r != wr::Ok) {
        record_writer().close(this);
        show_message(in_device_->error_text(r));
        return 1;
    }
    disk_full_ = false;
    capturing_ = true;
    return 0;
}

int32_t CDuoWavCtrl::CTWAVEInStop() {
    if (!in_open_ || !capturing_) return 1;
    const audio::WaveResult r = in_device_->reset();
    if (r != wr::Ok) {
        show_message(in_device_->error_text(r));
        return 1;
    }
    capturing_ = false;
    // Every give-back failed: no block is out, so none will come back to end the drain.
    if (nInBuffer == 0) finish_capture();
    return 0;
}

void CDuoWavCtrl::CTWAVEInClose() {
    if (capturing_ && CTWAVEInStop() != 0) show_message(audio::wave_error_text(wr::Error));
    capturing_ = false;
    bool finished_now = false;
    if (in_device_) {
        // Blocks still out come back here, before anything is released: those
        // with data go to the recording like any drained block.
        if (in_open_) in_device_->reset();
        take_lost_sound();
        for (WaveHeader* h : in_device_->take_returned()) {
            --nInBuffer;
            in_device_->unprepare(*h);
            if (WaveInSaveToFile_ && !disk_full_ && h->bytes_recorded > 0 &&
                record_writer().write_block(this, h->data, h->bytes_recorded) != 0)
                disk_full_ = true;
        }
        nInBuffer = 0;
        finished_now = record_writer().is_open_for(this);
        record_writer().close(this);
        if (in_open_) {
            const audio::WaveResult r = in_device_->close();
            if (r != wr::Ok) show_message(in_device_->error_text(r));
        }
        in_device_.reset();
    } else {
        record_writer().close(this);
    }
    release_in_blocks();
    in_open_ = false;
    ++in_generation_;
    // A full disk found while closing is reported like one found while draining.
    if (finished_now && disk_full_) report_disk_full();
}

void CDuoWavCtrl::release_in_blocks() {
    for (auto& b : in_blocks_) b.reset();
    copy_block_.clear();
    copy_block_.shrink_to_fit();
}

void CDuoWavCtrl::measure_peaks(const WaveHeader& h) {
    if (WaveInBitsPerSample_ != 16 || WaveInChannels_ != 2) return;
    const uint32_t end = h.bytes_recorded & ~1u;
    auto peak = [&](uint32_t first) {
        int32_t best = 0;
        for (uint32_t i = first; i < end; i += 4) {
            const int16_t s = static_cast<int16_t>(h.data[i] | (h.data[i + 1] << 8));
            best = std::max(best, s < 0 ? -static_cast<int32_t>(s) : static_cast<int32_t>(s));
        }
        return best / 32768.0;
    };
    if (WaveInMeasurePeakLeft_) WaveInPeakLeft_ = peak(0);
    if (WaveInMeasurePeakRight_) WaveInPeakRight_ = peak(2);
}

void CDuoWavCtrl::take_lost_sound() {
    for (const audio::LostSound& lost : in_device_->take_lost()) {
        in_lost_.push_back(lost);
        char text[240];
        std::snprintf(text, sizeof text, "The capture from %s lost about %.1f s of sound %.1f s into the %s%s.",
                      in_device_->source_name().c_str(), lost.seconds(), lost.at_seconds(),
                      WaveInSaveToFile_ ? "recording" : "capture",
                      lost.device_gone ? ": the sound device went away before it delivered it" : "");
        tell_log(text);
    }
}

void CDuoWavCtrl::OnWimData(WaveHeader& h) {
    const uint64_t generation = in_generation_;
    --nInBuffer;
    in_device_->unprepare(h);
    take_lost_sound();
    if (!capturing_) {
        drain_block(h);
        return;
    }
    if (WaveInSaveToFile_ && record_writer().is_open_for(this) &&
        record_writer().write_block(this, h.data, h.bytes_recorded) != 0) {
        capturing_ = false;
        disk_full_ = true;
        in_device_->reset();
        if (nInBuffer == 0) finish_capture();  // nothing else will come back
        return;
    }
    measure_peaks(h);
    if (WaveInCopyBuffers_) {
        std::memcpy(copy_block_.data(), h.data, std::min<size_t>(h.bytes_recorded, copy_block_.size()));
        const int32_t bytes = static_cast<int32_t>(h.bytes_recorded);
        platform::ui::run_guarded("DuoWav.WaveInBufferReady", [&] { WaveInBufferReady(bytes); });
    }
    // The host may have stopped or closed from inside its handler, pumping the
    // device's other blocks through nested notifications.
    if (generation != in_generation_) return;  // closed: this block is freed
    if (!capturing_) {
        // Stopped: this block is already in the file and joins the drain. When
        // the device had nothing else to return, the drain ends here.
        if (nInBuffer == 0) finish_capture();
        return;
    }
    if (in_device_->prepare(h) == wr::Ok && in_device_->add_buffer(h) == wr::Ok) ++nInBuffer;
}

void CDuoWavCtrl::OnDeviceLost() {
    if (!in_open_) return;
    const audio::WaveFormat format = in_device_->format();
    const std::string source = in_device_->source_name();
    audio::WaveTime captured;
    in_device_->position(captured);
    const bool recording = WaveInSaveToFile_ && record_writer().is_open_for(this);
    // Ended at once, as a stop and a close end it: the blocks still out come back with what
    // they hold and finish the recording, so it ends whole with what was captured. No box
    // here: the host hears at once and tells the user what it did, after its own end.
    CTWAVEInClose();
    char text[200];
    std::snprintf(text, sizeof text, "The capture from %s ended %.1f s into the %s: the sound device went away.",
                  source.c_str(),
                  static_cast<double>(captured.value) / std::max<uint32_t>(1, format.avg_bytes_per_sec),
                  recording ? "recording" : "capture");
    tell_log(text);
    platform::ui::run_guarded("DuoWav.WaveInDeviceLost", [&] { WaveInDeviceLost(); });
}

void CDuoWavCtrl::drain_block(WaveHeader& h) {
    // The recording is finished whenever one is open, also when saving was
    // switched off (muted) during the capture.
    if (record_writer().is_open_for(this) && WaveInSaveToFile_ && !disk_full_ && h.bytes_recorded > 0) {
        if (record_writer().write_block(this, h.data, h.bytes_recorded) != 0) disk_full_ = true;
    }
    if (nInBuffer == 0) finish_capture();
}

void CDuoWavCtrl::finish_capture() {
    record_writer().close(this);
    CTWAVEInClose();
    if (disk_full_) report_disk_full();
}

void CDuoWavCtrl::report_disk_full() {
    // The host hears first, so that nothing of its own (a recording lamp, a status) still
    // says "recording" while the box waits for its answer.
    platform::ui::run_guarded("DuoWav.WaveInAbortedDiskFull", [&] { WaveInAbortedDiskFull(); });
    show_message("Disk Full! Recording aborted.");
}

}  // namespace controls::duowav
