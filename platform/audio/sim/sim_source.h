// What the simulated line input hears: 16-bit stereo frames from a WAVE file
// (looping or not) or from a script of silence, noise floor, tones and
// speech-like bursts per channel. Sources are deterministic: two sources made
// alike render the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio::sim {

class SimSource {
public:
    virtual ~SimSource() = default;
    // Renders the next `frames` frames as interleaved left, right.
    virtual void render(int16_t* left_right, size_t frames) = 0;
};

// Plays a PCM WAVE file (8 or 16 bits, mono or stereo; mono goes to both
// channels). Without looping, silence follows the end.
class WaveFileSource : public SimSource {
public:
    // Raises nothing: a file that cannot be read gives an empty source (ok() false).
    WaveFileSource(const std::string& path, bool loop);
    bool ok() const { return !frames_.empty(); }
    uint32_t sample_rate() const { return rate_; }
    size_t frame_count() const { return frames_.size() / 2; }
    bool finished() const { return !loop_ && pos_ >= frames_.size(); }
    void render(int16_t* left_right, size_t frames) override;

private:
    std::vector<int16_t> frames_;  // interleaved left, right
    size_t pos_ = 0;
    bool loop_;
    uint32_t rate_ = 0;
};

struct ScriptStep {
    enum class Kind { Silence, NoiseFloor, Tone, Speech };
    Kind kind = Kind::Silence;
    int32_t duration_ms = 0;
    double amplitude = 0.0;     // 0..1 of full scale
    double frequency_hz = 0.0;  // tone frequency; speech: voice pitch (140 when 0)
};

class ScriptedSource : public SimSource {
public:
    // Each channel plays its steps in order and then stays silent, or starts
    // over when `loop` is set.
    ScriptedSource(uint32_t sample_rate, std::vector<ScriptStep> left, std::vector<ScriptStep> right,
                   uint32_t seed = 1, bool loop = false);
    void render(int16_t* left_right, size_t frames) override;

private:
    struct Channel {
        std::vector<ScriptStep> steps;
        size_t step = 0;
        int64_t pos_in_step = 0;  // frames
        uint32_t noise = 1;
        double phase = 0.0;
    };
    int16_t next(Channel& c);

    uint32_t rate_;
    bool loop_;
    Channel channels_[2];
};

}  // namespace platform::audio::sim
