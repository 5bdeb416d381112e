#include "platform/audio/alsa/capture_shortfall.h"

#include <algorithm>
#include <cmath>

namespace platform::audio::alsa {

CaptureShortfall::CaptureShortfall(uint32_t rate) : rate_(std::max<uint32_t>(1, rate)) {}

void CaptureShortfall::observe(double now, uint64_t read, uint64_t held, uint64_t readable) {
    // What the device captured is never taken back: a position told lower is a count that
    // is believed no more, not sound gone.
    const uint64_t at = std::max(read + std::max(held, readable), last_position_);
    if (!started_) {
        // The clock starts with the first sound, once the device holds nothing it cannot hand
        // over at once: a server's first word of its delay may run ahead of its sound, and a
        // backlog held through a stall before the first sound comes first.
        if (read == 0 || static_cast<double>(held) > static_cast<double>(readable) + kLeastLossSeconds * rate_) return;
        started_ = true;
        last_now_ = now;
        last_read_ = read;
        last_position_ = at;
        return;
    }
    const double elapsed = std::max(0.0, now - last_now_);
    const double delivered = static_cast<double>(read - std::min(read, last_read_)) / rate_;
    const double moved = (static_cast<double>(at) - static_cast<double>(last_position_)) / rate_;
    double step = elapsed - moved;
    // Sound read at the clock's pace: none of this stretch of time was lost.
    if (delivered >= 0.75 * elapsed) step = std::min(step, 0.0);
    behind_ += step;
    last_now_ = std::max(last_now_, now);
    last_read_ = std::max(last_read_, read);
    last_position_ = at;

    const double least = kLeastLossSeconds;
    if (stretch_) {
        if (behind_ - level_ < least) {
            // The sound came after all (held, and told of late).
            stretch_.reset();
        } else if (read > stretch_->at) {
            stretch_->least_after = std::min(stretch_->least_after.value_or(behind_), behind_);
            const bool settled = static_cast<double>(read - stretch_->at) >= kSettleSeconds * rate_ &&
                                 static_cast<double>(readable) < least * rate_;
            // Another loss beginning before this one settled ends it as it stands.
            const bool again = behind_ - *stretch_->least_after >= least && step > 0;
            if (settled || again) close_stretch();
        }
    }
    if (!stretch_) {
        if (behind_ < level_) level_ = behind_;
        if (behind_ - level_ >= least) stretch_ = Stretch{at, std::nullopt};
    }
}

void CaptureShortfall::finish(double now, uint64_t read, uint64_t held, uint64_t readable) {
    observe(now, read, held, readable);
    if (!stretch_) return;
    // A loss the device never delivered past lasts to the end.
    if (!stretch_->least_after) stretch_->least_after = behind_;
    close_stretch();
}

void CaptureShortfall::close_stretch() {
    const double lost = stretch_->least_after.value_or(level_) - level_;
    if (lost >= kLeastLossSeconds) {
        found_.push_back({static_cast<uint64_t>(std::llround(lost * rate_)), stretch_->at});
        level_ += lost;
    }
    stretch_.reset();
}

std::vector<CaptureShortfall::Loss> CaptureShortfall::take() {
    std::vector<Loss> out;
    out.swap(found_);
    return out;
}

}  // namespace platform::audio::alsa
