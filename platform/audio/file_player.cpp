#include "platform/audio/file_player.h"

#include <algorithm>
#include <iterator>

#include "platform/audio/audio_system.h"
#include "platform/audio/sample_gain.h"

namespace platform::audio {

namespace {

constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kExtensibleFormatBytes = 40;  // the 18 of the plain form and 22 more

// The extensible form's sub-format, at byte 24 of the format: the PCM GUID. Its extra
// size field is not looked at, as the converter does not look at it either.
bool is_extensible_pcm(const uint8_t* format) {
    static constexpr uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    return std::equal(std::begin(kPcmGuid), std::end(kPcmGuid), format + 24);
}

}  // namespace

FilePlayer::FilePlayer(ui::EventLoop& loop) : loop_(loop) {}

FilePlayer::~FilePlayer() {
    set_status_interval(0);
    halt();
    close_device();
}

bool FilePlayer::open(const std::string& path) {
    close();
    auto fail = [this](const std::string& why) {
        reader_.close();
        error_ = why;
        return false;
    };
    if (!reader_.open(path)) return fail("Cannot open " + path);
    RiffChunk riff, fmt, data;
    if (!reader_.descend(riff) || std::string(riff.id) != "RIFF" || std::string(riff.form) != "WAVE")
        return fail("Not a WAVE file: " + path);
    uint8_t raw[kExtensibleFormatBytes] = {};
    if (!reader_.find_chunk("fmt ", riff, fmt) || fmt.size < 16 || reader_.read(raw, 16) != 16)
        return fail("No format in " + path);
    WaveFormat header = WaveFormat::from_bytes(raw);
    // PCM in the extensible header form is PCM sound all the same: the device is given the
    // plain form of it.
    if (header.format_tag == kFormatExtensible && fmt.size >= kExtensibleFormatBytes &&
        reader_.read(raw + 16, kExtensibleFormatBytes - 16) == kExtensibleFormatBytes - 16 &&
        is_extensible_pcm(raw))
        header.format_tag = kFormatPcm;
    if (header.format_tag != kFormatPcm) return fail("Not PCM sound: " + path);
    // The byte rate and the frame size follow from the rate, the channels and the sample size:
    // a header that claims others is not taken at its word (its byte rate once sized the blocks).
    const WaveFormat f = WaveFormat::pcm(header.samples_per_sec, header.bits_per_sample, header.channels);
    if (!reader_.ascend(fmt) || !reader_.find_chunk("data", riff, data)) return fail("No sound data in " + path);
    format_ = f;
    data_offset_ = data.data_offset;
    data_size_ = std::min<uint64_t>(data.size, reader_.file_size() - std::min(reader_.file_size(), data_offset_));
    data_size_ -= data_size_ % std::max<uint32_t>(1, frame_bytes(format_));
    path_ = path;
    position_ = 0;
    error_.clear();
    return true;
}

void FilePlayer::close() {
    halt();
    close_device();
    device_.reset();
    reader_.close();
    path_.clear();
    data_size_ = 0;
    position_ = 0;
}

uint64_t FilePlayer::bytes_at(int32_t ms) const {
    if (ms <= 0) return 0;
    const uint64_t b = static_cast<uint64_t>(ms) * format_.avg_bytes_per_sec / 1000;
    const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
    return std::min(b - b % fb, data_size_);
}

int32_t FilePlayer::ms_at(uint64_t bytes) const {
    if (format_.avg_bytes_per_sec == 0) return 0;
    // To the nearest millisecond, so that a position set in milliseconds reads back as set.
    return static_cast<int32_t>((bytes * 1000 + format_.avg_bytes_per_sec / 2) / format_.avg_bytes_per_sec);
}

int32_t FilePlayer::length_ms() const { return is_open() ? ms_at(data_size_) : 0; }

uint64_t FilePlayer::played_bytes() const {
    if (!device_ || !device_->is_open()) return 0;
    WaveTime t;
    t.unit = WaveTime::Unit::Bytes;
    if (device_->position(t) != wr::Ok) return 0;
    // In the file's bytes: a widened play's device holds two bytes for each of the file's.
    switch (t.unit) {
    case WaveTime::Unit::Ms: return static_cast<uint64_t>(t.value) * format_.avg_bytes_per_sec / 1000;
    case WaveTime::Unit::Samples: return static_cast<uint64_t>(t.value) * frame_bytes(format_);
    default:
        return static_cast<uint64_t>(t.value) * std::max<uint32_t>(1, frame_bytes(format_)) /
               std::max<uint32_t>(1, frame_bytes(out_format_));
    }
}

int32_t FilePlayer::position_ms() const {
    if (!playing_) return ms_at(position_);
    return ms_at(std::min(start_ + played_bytes(), end_));
}

bool FilePlayer::play(int32_t from_ms, int32_t to_ms) {
    if (!is_open()) {
        error_ = "No file is open";
        return false;
    }
    halt();
    return start(bytes_at(from_ms), to_ms == kToEnd ? data_size_ : bytes_at(to_ms));
}

bool FilePlayer::play() {
    if (!is_open()) {
        error_ = "No file is open";
        return false;
    }
    halt();
    return start(position_, data_size_);
}

bool FilePlayer::start(uint64_t from, uint64_t to) {
    position_ = from;
    if (to <= from) return true;  // only moves there
    if (!device_) {
        AudioSystem* system = audio_system();
        device_ = system ? system->make_wave_out() : nullptr;
        if (!device_) {
            error_ = "No sound system";
            return false;
        }
    }
    const WaveFormat wanted = scales_ && format_.bits_per_sample == 8
                                  ? WaveFormat::pcm(format_.samples_per_sec, 16, format_.channels)
                                  : format_;
    // The device a stop left open goes on in the same stream; one of another format is closed.
    if (keep_open_timer_ != 0) {
        loop_.stop_timer(keep_open_timer_);
        keep_open_timer_ = 0;
    }
    if (device_->is_open() && !(out_format_ == wanted)) close_device();
    const bool reused = device_->is_open();
    if (!reused) {
        if (WaveResult r = device_->open(wanted, this); r != wr::Ok) {
            error_ = device_->error_text(r);
            return false;
        }
        out_format_ = wanted;
    }
    start_ = next_read_ = from;
    end_ = to;
    playing_ = true;
    const uint32_t fb = std::max<uint32_t>(1, frame_bytes(format_));
    const uint32_t read_block = std::max<uint32_t>(fb, format_.avg_bytes_per_sec / 10 / fb * fb);
    const uint32_t block = read_block / fb * std::max<uint32_t>(1, frame_bytes(out_format_));
    read_buffer_.resize(read_block);
    for (int i = 0; i < kBlocks; ++i) {
        blocks_[i].resize(block);
        WaveHeader& h = headers_[i];
        h = WaveHeader{};
        h.data = blocks_[i].data();
        h.buffer_length = block;
        if (!fill(h)) break;
        if (device_->prepare(h) != wr::Ok || device_->write(h) != wr::Ok) {
            halt();
            close_device();
            // A device kept open since the stop may have gone meanwhile: it is opened afresh.
            if (reused) return start(from, to);
            error_ = "The sound device refused the sound";
            return false;
        }
        ++held_;
    }
    PlayStarted();
    return true;
}

bool FilePlayer::fill(WaveHeader& h) {
    if (next_read_ >= end_) return false;
    const bool widened = out_format_.bits_per_sample != format_.bits_per_sample;
    const uint64_t want = std::min<uint64_t>(read_buffer_.size(), end_ - next_read_);
    if (!reader_.seek(data_offset_ + next_read_)) return false;
    uint8_t* into = widened ? read_buffer_.data() : h.data;
    const size_t got = reader_.read(into, static_cast<size_t>(want));
    if (got == 0) return false;
    size_t bytes = got;
    if (widened) {
        widen_to_16_bits(into, got, h.data);
        bytes = 2 * got;
    }
    h.buffer_length = static_cast<uint32_t>(bytes);
    apply_gain(h.data, bytes, out_format_.bits_per_sample, gain_);
    next_read_ += got;
    return true;
}

void FilePlayer::on_wom_done(WaveHeader& h) {
    if (!playing_) return;
    --held_;
    // Gone (its sound server ended), or refusing the sound as a device its server has just
    // left does: the play stops where it was heard to, not at its end, and says so; a play
    // from there opens the device afresh.
    const auto stop_here = [this](const char* why) {
        halt();
        close_device();
        error_ = why;
        PlayStopped();
        DeviceLost();
    };
    if (device_->lost()) return stop_here("The playback device went away during the play");
    if (fill(h)) {
        h.flags &= ~whdr::Done;
        if (device_->write(h) == wr::Ok) {
            ++held_;
            return;
        }
        return stop_here("The playback device refused the sound during the play");
    }
    if (held_ > 0) return;
    // Everything up to the end of the range has been heard.
    halt();
    position_ = end_;
    PlayStopped();
}

void FilePlayer::halt() {
    if (!playing_) return;
    position_ = std::min(start_ + played_bytes(), end_);
    playing_ = false;
    held_ = 0;
    if (device_ && device_->is_open()) {
        // The stream goes on for the play that may follow at once (a seek's stop and play).
        device_->reset_keeping_stream();
        device_->take_returned();
        for (WaveHeader& h : headers_) device_->unprepare(h);
        if (keep_open_timer_ != 0) loop_.stop_timer(keep_open_timer_);
        keep_open_timer_ = loop_.start_timer(kKeepOpenMs, [this] { close_device(); });
    }
}

void FilePlayer::close_device() {
    if (keep_open_timer_ != 0) loop_.stop_timer(keep_open_timer_);
    keep_open_timer_ = 0;
    if (device_ && device_->is_open()) device_->close();
}

void FilePlayer::stop() {
    if (!playing_) return;
    halt();
    PlayStopped();
}

void FilePlayer::set_gain(double gain) { gain_ = std::clamp(gain, 0.0, 1.0); }

void FilePlayer::set_status_interval(int32_t interval_ms) {
    if (timer_ != 0) loop_.stop_timer(timer_);
    timer_ = 0;
    interval_ = std::max(0, interval_ms);
    if (interval_ > 0) timer_ = loop_.start_timer(interval_, [this] { StatusTick(); });
}

}  // namespace platform::audio
