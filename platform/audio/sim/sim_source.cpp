/*
 * Makes interleaved 16-bit stereo, either copied from a recording or computed from a script. The
 * file source decodes the whole recording in its constructor, so its rendering only copies from
 * memory. The scripted source keeps separate playing state for each channel and computes one
 * sample at a time from it. Both go on from where the last render ended, so splitting a request
 * into smaller ones gives the same samples.
 */
#include "platform/audio/sim/sim_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/riff_reader.h"
#include "platform/audio/wave_format.h"

namespace platform::audio::sim {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Limits come before the cast, because a value outside the 16-bit range would not survive it.
int16_t clamp16(double v) {
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int16_t>(std::lround(v));
}
}  // namespace

// Every early return comes before frames_ and rate_ are set, so a refused file leaves ok() false
// and the rate 0.
WaveFileSource::WaveFileSource(const std::string& path, bool loop) : loop_(loop) {
    RiffReader r;
    if (!r.open(path)) return;
    RiffChunk riff, fmt, data;
    if (!r.descend(riff) || std::strcmp(riff.id, "RIFF") != 0 || std::strcmp(riff.form, "WAVE") != 0)
        return;
    if (!r.find_chunk("fmt ", riff, fmt) || fmt.size < 16) return;
    uint8_t raw[18] = {};
    if (r.read(raw, 16) != 16) return;
    const WaveFormat f = WaveFormat::from_bytes(raw);
    if (f.format_tag != kFormatPcm || (f.bits_per_sample != 8 && f.bits_per_sample != 16) ||
        (f.channels != 1 && f.channels != 2))
        return;
    r.ascend(fmt);
    if (!r.find_chunk("data", riff, data)) return;
    // The chunk's declared size may exceed what the file holds, so it is capped before it sizes
    // the buffer. The comparison keeps the unsigned subtraction from wrapping.
    const uint64_t left_in_file = r.file_size() > data.data_offset ? r.file_size() - data.data_offset : 0;
    const size_t size = static_cast<size_t>(std::min<uint64_t>(data.size, left_in_file));
    std::vector<uint8_t> bytes(size);
    bytes.resize(r.read(bytes.data(), size));
    const size_t sample_bytes = f.bits_per_sample / 8;
    const size_t frame = sample_bytes * f.channels;
    // Division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
    const size_t n = bytes.size() / frame;
    frames_.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        int16_t s[2] = {0, 0};
        for (size_t ch = 0; ch < f.channels; ++ch) {
            const uint8_t* p = &bytes[i * frame + ch * sample_bytes];
            // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512. 16-bit samples are little-endian.
            s[ch] = sample_bytes == 1 ? static_cast<int16_t>((p[0] - 128) * 256)
                                      : static_cast<int16_t>(p[0] | (p[1] << 8));
        }
        if (f.channels == 1) s[1] = s[0];
        frames_[2 * i] = s[0];
        frames_[2 * i + 1] = s[1];
    }
    rate_ = f.samples_per_sec;
}

void WaveFileSource::render(int16_t* out, size_t frames) {
    // Whole runs of the recording at a time, round again when it loops, silence after it.
    size_t done = 0;
    while (done < frames) {
        // Wrapping waits until more frames are wanted, so pos_ may rest at the end between calls.
        if (pos_ >= frames_.size() && loop_ && !frames_.empty()) pos_ = 0;
        if (pos_ >= frames_.size()) {
            std::fill_n(out + 2 * done, 2 * (frames - done), int16_t{0});
            return;
        }
        const size_t run = std::min(frames - done, (frames_.size() - pos_) / 2);
        std::copy_n(frames_.data() + pos_, 2 * run, out + 2 * done);
        pos_ += 2 * run;
        done += run;
    }
}

ScriptedSource::ScriptedSource(uint32_t rate, std::vector<ScriptStep> left, std::vector<ScriptStep> right,
                               uint32_t seed, bool loop)
    : rate_(rate ? rate : 11025), loop_(loop) {
    channels_[0].steps = std::move(left);
    channels_[1].steps = std::move(right);
    for (Channel& c : channels_) {
        int64_t total = 0;
        // Rounds down per step exactly as next() does. A looping script whose steps all come to
        // zero frames would otherwise keep next() wrapping forever.
        for (const ScriptStep& s : c.steps) total += static_cast<int64_t>(s.duration_ms) * rate_ / 1000;
        if (total == 0) c.steps.clear();  // nothing to play, and nothing to loop over
    }
    channels_[0].noise = seed * 2654435761u + 1;
    channels_[1].noise = seed * 2246822519u + 7;
}

// Moves past finished steps, several at once if some have no frames, then computes one sample of
// the current step.
int16_t ScriptedSource::next(Channel& c) {
    while (c.step < c.steps.size()) {
        const ScriptStep& s = c.steps[c.step];
        const int64_t len = static_cast<int64_t>(s.duration_ms) * rate_ / 1000;
        if (c.pos_in_step < len) break;
        ++c.step;
        c.pos_in_step = 0;
        c.phase = 0.0;
        if (c.step >= c.steps.size() && loop_) c.step = 0;
    }
    if (c.step >= c.steps.size()) return 0;
    const ScriptStep& s = c.steps[c.step];
    const int64_t t = c.pos_in_step++;
    // Advances on silent samples too, so the noise depends on how many samples were played, not on
    // their kinds.
    c.noise = c.noise * 1664525u + 1013904223u;
    const double white = (static_cast<double>(c.noise >> 8) / 8388608.0) - 1.0;  // -1..1
    const double full = 32767.0 * s.amplitude;
    switch (s.kind) {
    case ScriptStep::Kind::Silence:
        return 0;
    case ScriptStep::Kind::NoiseFloor:
        return clamp16(full * white);
    case ScriptStep::Kind::Tone:
        c.phase += kTwoPi * s.frequency_hz / rate_;
        return clamp16(full * std::sin(c.phase));
    case ScriptStep::Kind::Speech: {
        // Syllables of 180 ms voice and 70 ms pause; a voice of a few harmonics
        // under a raised-sine envelope, with a little breath noise.
        const double f0 = s.frequency_hz > 0 ? s.frequency_hz : 140.0;
        // At 11025 Hz a syllable is 2756 frames, 1984 of them voiced; frame 3000 is therefore 244
        // frames into the second syllable.
        const int64_t syllable = 250 * static_cast<int64_t>(rate_) / 1000;
        const int64_t voiced = 180 * static_cast<int64_t>(rate_) / 1000;
        const int64_t in = t % syllable;
        c.phase += kTwoPi * f0 / rate_;
        if (in >= voiced) return clamp16(full * 0.02 * white);
        // The envelope starts at zero and falls back near it, so the voice meets the pauses
        // without a jump.
        const double env = std::sin(3.141592653589793 * static_cast<double>(in) / voiced);
        // The weights add up to 1, which keeps v within -1..1.
        const double v = 0.6 * std::sin(c.phase) + 0.25 * std::sin(2 * c.phase) + 0.15 * std::sin(3 * c.phase);
        return clamp16(full * (env * v + 0.03 * white));
    }
    }
    return 0;
}

void ScriptedSource::render(int16_t* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        // Channels share no position, so scripts of different lengths loop independently.
        out[2 * i] = next(channels_[0]);
        out[2 * i + 1] = next(channels_[1]);
    }
}

}  // namespace platform::audio::sim
