// Sound a capture device never delivered, found by setting what it delivered against the
// clock. Each look at the device gives the frames read from it so far and the frames it has
// captured but not handed over yet: a sound server holds what a stopped program did not take
// and sends it later, so held sound counts as delivered at once, and a stop alone loses
// nothing. Time in which sound came at the clock's pace is never a loss, whatever the delay
// says. A stretch in which the clock runs while the device's position stands
// still is a loss, placed where the device's position stood. It is counted once the device
// has delivered steadily past it and holds nothing more to read, as the least shortfall
// seen since (late word of held sound makes the shortfall look larger for a moment, never
// smaller). The clock starts with the first sound once the device has handed over all it
// holds (a server's first word of its delay may run ahead of the sound it sends then), so a
// server's start latency is no loss, and neither is a backlog before the first sound.
// Plain arithmetic on the times and counts handed in, for any clock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::audio::alsa {

class CaptureShortfall {
public:
    struct Loss {
        uint64_t frames = 0;  // how many frames never came
        uint64_t at = 0;      // where: the frames the device delivered before them
    };

    explicit CaptureShortfall(uint32_t rate);  // frames a second

    // One look at the device at `now` (seconds): `read` frames taken from it so far, `held`
    // more that it has captured (its delay), `readable` of those ready to be read at once.
    void observe(double now, uint64_t read, uint64_t held, uint64_t readable);
    // The capture ends (a stop, the device gone): a loss still going on is counted as it stands.
    void finish(double now, uint64_t read, uint64_t held, uint64_t readable);
    // The losses counted since the last call, in order.
    std::vector<Loss> take();

    // A shortfall smaller than this is not told (the device's own jitter).
    static constexpr double kLeastLossSeconds = 0.05;
    // A loss is counted once the device has delivered this much past it.
    static constexpr double kSettleSeconds = 0.25;

private:
    void close_stretch();

    double rate_;
    bool started_ = false;
    double last_now_ = 0;
    uint64_t last_read_ = 0;
    uint64_t last_position_ = 0;
    // Seconds the device fell behind the clock since its first sound, and the least of it
    // outside a loss: the level a loss rises from.
    double behind_ = 0;
    double level_ = 0;
    // A loss going on or settling: where it lies, and the least shortfall seen since the
    // device delivered past it.
    struct Stretch {
        uint64_t at = 0;
        std::optional<double> least_after;
    };
    std::optional<Stretch> stretch_;
    std::vector<Loss> found_;
};

}  // namespace platform::audio::alsa
