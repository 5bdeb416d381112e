// Playback rate with its resampler, device volume and pitch, the position
// getters and the level of the sample being played.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "controls/duowav/duo_wav_ctrl.h"
#include "controls/duowav/duo_wav_messages.h"

namespace controls::duowav {

namespace audio = platform::audio;
using audio::WaveHeader;
using audio::WaveTime;
namespace wr = audio::wr;

namespace {
int32_t frame_size(const audio::WaveFormat& f) { return playable_frame_size(f); }
}  // namespace

// Picks the nearest earlier source frame without interpolating. r is the number of source frames
// per output frame, so 4000 bytes of 4-byte frames at r = 2 give 500 frames and a return of 2000,
// while r = 0.5 gives 8000. The target must therefore have room for about n / r bytes. A zero or
// negative f or r returns 0 before the divisions.
int32_t CDuoWavCtrl::CTWAVEOutResample(const uint8_t* source, uint8_t* target, int32_t n, int32_t f, double r) {
    if (f <= 0 || r <= 0) return 0;
    const int32_t count = static_cast<int32_t>(std::trunc(static_cast<double>(n / f) / r));
    if (f == 1 || f == 2 || f == 4) {
        const int32_t frames_in = n / f;
        for (int32_t i = 0; i < count; ++i) {
            // At r = 1.5 the output takes source frames 0, 1, 3, 4. The cap at frames_in - 1 keeps
            // rounding in i * r from reading past the source.
            const int32_t from = std::min(static_cast<int32_t>(std::trunc(i * r)), frames_in - 1);
            std::memcpy(target + static_cast<size_t>(i) * f, source + static_cast<size_t>(from) * f,
                        static_cast<size_t>(f));
        }
    }
    return count * f;
}

void CDuoWavCtrl::set_WaveOutPlaybackRate(double v) {
    // Not a number keeps the rate there is: no play could use it.
    const double rate = std::isnan(v) ? WaveOutPlaybackRate_ : std::clamp(v, 0.1, 4.0);
    WaveOutPlaybackRate_ = rate;
    // Blocks already queued were made at the rate applied before; the restart
    // continues from the source position they reached. Only a file play can be
    // restarted: the host's own blocks cannot be read again.
    if (playing_ && bWaveOutPlayFromFile) {
        // The position is read before the stop, and with applied_rate_ because the device counts
        // bytes made at that rate. After 10000 device bytes at rate 2 the source has advanced
        // 20000; using a new rate of 0.5 here would jump back to 5000.
        int32_t at = current_byte(applied_rate_, true);
        // With no readable position the play starts over from where it last began.
        if (at < 0) at = static_cast<int32_t>(start_byte_);
        CTWAVEOutStop();
        CTWAVEOutPlayFrom(at);
    }
    applied_rate_ = rate;
    changed("WaveOutPlaybackRate");
}

// Turns the device's position into a byte position in the source: start_byte_ plus the bytes
// played times the rate. Gives 0 when nothing plays and -1 on failure; report decides only whether
// a failure shows a message.
int32_t CDuoWavCtrl::current_byte(double rate, bool report) {
    if (!playing_ || !out_device_) return 0;
    WaveTime t;
    t.unit = WaveTime::Unit::Bytes;
    if (out_device_->position(t) != wr::Ok) {
        if (report) show_message("Error in WaveOutGetCurrentByte().");
        return -1;
    }
    const int64_t f = frame_size(out_format_);
    const int64_t b = static_cast<int64_t>(out_format_.samples_per_sec) * f;
    double d = 0;
    // The device may answer in another unit than the one asked for, so the unit is read back. At
    // 11025 Hz with 4-byte frames, 1000 ms become 44100 bytes, which at rate 2 are 88200 source
    // bytes.
    switch (t.unit) {
    case WaveTime::Unit::Bytes: d = t.value; break;
    case WaveTime::Unit::Samples: d = static_cast<double>(t.value) * f; break;
    case WaveTime::Unit::Ms: d = static_cast<double>(t.value) * b / 1000.0; break;
    default:
        if (report) show_message("Unhandled format in WaveOutGetCurrentSample.");
        return -1;
    }
    return static_cast<int32_t>(std::trunc(static_cast<double>(start_byte_) + d * rate));
}

int32_t CDuoWavCtrl::WaveOutGetCurrentByte() { return current_byte(WaveOutPlaybackRate_, true); }

// Adds the device's played time to the start offset; the playback rate does not enter here, unlike
// in current_byte.
int32_t CDuoWavCtrl::WaveOutGetCurrentMillisecond() {
    if (!playing_) return 0;
    if (nOutBuffer == 0) return -1;
    WaveTime t;
    t.unit = WaveTime::Unit::Ms;
    if (!out_device_ || out_device_->position(t) != wr::Ok) {
        show_message("Error in WaveOutGetCurrentMillisecond().");
        return -1;
    }
    const double r = out_format_.samples_per_sec;
    const double b = r * frame_size(out_format_);
    // 88200 start bytes at 44100 bytes per second are 2000 ms. A zero byte rate counts as offset 0
    // instead of dividing by zero.
    const double start = b > 0 ? std::trunc(static_cast<double>(start_byte_) * 1000.0 / b) : 0;
    switch (t.unit) {
    case WaveTime::Unit::Ms: return static_cast<int32_t>(start + t.value);
    case WaveTime::Unit::Samples: return static_cast<int32_t>(std::trunc(start + (r > 0 ? t.value * 1000.0 / r : 0)));
    case WaveTime::Unit::Bytes: return static_cast<int32_t>(std::trunc(start + (b > 0 ? t.value * 1000.0 / b : 0)));
    default: show_message("Unhandled format in WaveOutGetCurrentMillisecond."); return -1;
    }
}

// Does not look at playing_: without a device it shows the message and gives -1, where the other
// two position getters return 0 when idle.
int32_t CDuoWavCtrl::WaveOutGetCurrentSample() {
    WaveTime t;
    t.unit = WaveTime::Unit::Samples;
    if (!out_device_ || out_device_->position(t) != wr::Ok) {
        show_message("Error in WaveOutGetCurrentSample().");
        return -1;
    }
    // At least 1, since the frame size divides both start_byte_ and a position given in bytes.
    const int32_t f = std::max(1, frame_size(out_format_));
    const double r = out_format_.samples_per_sec;
    const int64_t start = start_byte_ / f;
    switch (t.unit) {
    case WaveTime::Unit::Samples: return static_cast<int32_t>(start + t.value);
    case WaveTime::Unit::Ms: return static_cast<int32_t>(std::trunc(t.value * r / 1000.0 + static_cast<double>(start)));
    case WaveTime::Unit::Bytes: return static_cast<int32_t>(t.value / f + start);
    default: show_message("Unhandled format in WaveOutGetCurrentSample."); return -1;
    }
}

// Makes sure there is an open device. opened becomes true only if this call opened it, which tells
// the caller to close it again.
bool CDuoWavCtrl::open_for_setting(bool& opened) {
    opened = false;
    if (out_open_) return true;
    // Stays false after the temporary close, so WaveOutGetLevel then takes its branch for the
    // host's blocks.
    bWaveOutPlayFromFile = false;
    if (CTWAVEOutOpen({}, 0) != 0) return false;
    opened = true;
    return true;
}

// Shared frame for volume and pitch: open if needed, query the device, then let apply set the
// value from the capabilities. The result is apply's own, or -1 if an earlier step fails.
int32_t CDuoWavCtrl::change_device_setting(const char* open_error, const char* id_error,
                                           const std::function<int32_t(const audio::WaveOutCaps&)>& apply) {
    bool opened = false;
    if (!open_for_setting(opened)) {
        show_message(open_error);
        return -1;
    }
    // Each return after a successful open must pass through here, or a device opened just for the
    // setting would stay open.
    auto done = [&](int32_t result) {
        if (opened) CTWAVEOutClose();
        return result;
    };
    uint32_t id = 0;
    if (out_device_->device_id(id) != wr::Ok) {
        show_message(id_error);
        return done(-1);
    }
    audio::WaveOutCaps caps;
    if (out_device_->caps(caps) != wr::Ok) {
        // Pitch reports this step under the volume's name as well.
        show_message("Error calling waveOutGetDevCaps in waveOutSetVolume. Has WaveOutOpen been called?");
        return done(-1);
    }
    return done(apply(caps));
}

// Returns 2 when left and right are set separately, 1 when the device has one common volume, 0
// without a message when it has none, and -1 on failure.
int32_t CDuoWavCtrl::WaveOutSetVolume(double Left, double Right) {
    return change_device_setting(
        "Error calling WaveOutOpen in WaveOutSetVolume()",
        "Error calling waveOutGetID in waveOutSetVolume. Has WaveOutOpen been called?",
        [&](const audio::WaveOutCaps& caps) -> int32_t {
            if (!caps.volume) return 0;
            // Not a number counts as silence.
            const double l = std::isnan(Left) ? 0.0 : std::clamp(Left, 0.0, 1.0);
            const double r = std::isnan(Right) ? 0.0 : std::clamp(Right, 0.0, 1.0);
            // Left goes in the low 16 bits and right in the high 16. Left 1.0 with right 0.5 gives
            // 65535 and 32767, together 0x7FFFFFFF.
            const uint32_t value = static_cast<uint32_t>(std::trunc(l * 65535)) |
                                   (static_cast<uint32_t>(std::trunc(r * 65535)) << 16);
            if (out_device_->set_volume(value) != wr::Ok) {
                show_message("Error calling waveOutSetDevCaps in waveOutSetVolume. Has WaveOutOpen been called?");
                return -1;
            }
            return caps.lr_volume ? 2 : 1;
        });
}

// Opens nothing itself and gives -1.0 without a device. Because the setter truncates, a volume set
// as 0.5 can read back slightly lower.
double CDuoWavCtrl::WaveOutGetVolumeLeft() {
    uint32_t v = 0;
    if (!out_device_ || out_device_->get_volume(v) != wr::Ok) return -1.0;
    return (v & 0xFFFF) / 65535.0;
}

double CDuoWavCtrl::WaveOutGetVolumeRight() {
    uint32_t v = 0;
    if (!out_device_ || out_device_->get_volume(v) != wr::Ok) return -1.0;
    return (v >> 16) / 65535.0;
}

// Returns 1 when set, 0 with a message when the device has no pitch control, and -1 on failure.
int32_t CDuoWavCtrl::WaveOutSetPitch(double Pitch) {
    return change_device_setting(
        "Error calling WaveOutOpen in WaveOutSetPitch()",
        "Error calling waveOutGetID in waveOutSetPitch. Has WaveOutOpen been called?",
        [&](const audio::WaveOutCaps& caps) -> int32_t {
            if (!caps.pitch) {
                show_message("Device does not support WaveOutSetPitch.");
                return 0;
            }
            // Held in the range the device's 16.16 value carries; not a number counts as 0.
            const double p = std::isnan(Pitch) ? 0.0 : std::clamp(Pitch, 0.0, 65535.0 + 65535.0 / 65536.0);
            const double whole = std::trunc(p);
            // 1.5 becomes 0x00017FFF. Scaling the fraction by 65535 keeps it within the low 16
            // bits, so it cannot spill into the whole part.
            const uint32_t value = (static_cast<uint32_t>(whole) << 16) |
                                   static_cast<uint32_t>(std::trunc((p - std::trunc(p)) * 65535));
            if (out_device_->set_pitch(value) != wr::Ok) {
                show_message("Error calling waveOutSetDevCaps in waveOutSetPitch. Has WaveOutOpen been called?");
                return -1;
            }
            return 1;
        });
}

// offset counts source bytes from the block's start, while the block holds resampled data, so it
// is divided by the rate and rounded down to a frame. Offset 1001 at rate 2 with 4-byte frames
// reads byte 500. Only the frame's first sample is measured; -1.0 means the offset lies past the
// data.
double CDuoWavCtrl::level_of(const WaveHeader& h, int64_t offset, double rate) const {
    const int32_t f = std::max(1, frame_size(out_format_));
    const int64_t k = static_cast<int64_t>(std::trunc(static_cast<double>(offset) / rate)) / f;
    const int64_t at = k * f;
    if (out_format_.bits_per_sample == 8) {
        if (at >= h.buffer_length) return -1.0;
        // 8-bit samples are unsigned around 128: byte 0 gives 1.0 and byte 255 gives about 0.992.
        return std::abs(static_cast<int32_t>(h.data[at]) - 128) / 128.0;
    }
    if (at + 1 >= h.buffer_length) return -1.0;
    // Low byte first. Widening before abs lets -32768 give exactly 1.0.
    const int16_t s = static_cast<int16_t>(h.data[at] | (h.data[at + 1] << 8));
    return std::abs(static_cast<int32_t>(s)) / 32768.0;
}

double CDuoWavCtrl::WaveOutGetLevel() {
    if (bWaveOutPlayFromFile) {
        const int32_t p = WaveOutGetCurrentByte();
        const double r = WaveOutPlaybackRate_;
        for (const auto& b : out_blocks_) {
            if (!b) continue;
            const int64_t o = static_cast<int64_t>(p) - b->header.user;
            // The block's length is scaled to source bytes to match o: 8000 bytes at rate 2 cover
            // 16000 of the source.
            if (o > 0 && o < static_cast<int64_t>(std::trunc(b->header.buffer_length * r))) return level_of(b->header, o, r);
        }
        return -1.0;
    }
    WaveTime t;
    t.unit = WaveTime::Unit::Bytes;
    if (!out_device_ || out_device_->position(t) != wr::Ok) {
        show_message("Error in WaveOutGetCurrentByte().");
        return -1.0;
    }
    const int64_t f = frame_size(out_format_);
    // The host's blocks are compared with the device's own byte count, without start_byte_ or a
    // rate, which is why level_of gets 1.0 below.
    int64_t pos = 0;
    switch (t.unit) {
    case WaveTime::Unit::Bytes: pos = t.value; break;
    case WaveTime::Unit::Samples: pos = static_cast<int64_t>(t.value) * f; break;
    // Multiplying in 64 bits before dividing keeps the fraction of a second: 500 ms at 11025 Hz
    // with 4-byte frames give 22050.
    case WaveTime::Unit::Ms: pos = static_cast<int64_t>(t.value) * out_format_.samples_per_sec * f / 1000; break;
    default: show_message("Unhandled format in WaveOutGetCurrentSample."); return -1.0;
    }
    for (const auto& b : out_blocks_) {
        if (!b) continue;
        const int64_t o = pos - b->header.user;
        if (o > 0 && o < b->header.buffer_length) return level_of(b->header, o, 1.0);
    }
    return -1.0;
}

}  // namespace controls::duowav
