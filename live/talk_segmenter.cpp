#include "live/talk_segmenter.h"

#include "platform/basic/rounding.h"

#include <algorithm>
#include <cstdlib>

namespace live {

const char* talk_state_text(TalkState state) {
    switch (state) {
    case TalkState::Left: return "LEFT";
    case TalkState::Right: return "RIGHT";
    case TalkState::PR: return "PR";
    case TalkState::None: break;
    }
    return "";
}

TalkSegmenter::TalkSegmenter() : seg_data_(kStoreSize, 0) {}

void TalkSegmenter::begin_buffer() {
    // The hold belongs to one buffer: a short buffer must not carry it into the next.
    hold_ = false;
    if (state_ == TalkState::PR) {
        state_ = TalkState::None;
        hold_ = true;
    }
}

void TalkSegmenter::reset_for_test() {
    written_ = std::max(written_, seg_len_);
    state_ = TalkState::None;
    seg_len_ = 0;
    silence_count_ = 0;
}

void TalkSegmenter::clear_store() {
    const auto upto = static_cast<size_t>(std::clamp(std::max(written_, seg_len_), 0, kStoreSize - 1));
    std::fill(seg_data_.begin(), seg_data_.begin() + static_cast<std::ptrdiff_t>(upto) + 1, int16_t{0});
    written_ = 0;
}

void TalkSegmenter::open(TalkState side, int16_t sample, TalkHost& host) {
    const bool subject = side == TalkState::Left;
    state_ = side;
    host.trace(subject ? ">> Left Talk" : ">> Right Talk", true);
    host.show_testing(subject, !subject);
    // The first sample never sets the peak.
    seg_peak_ = 0;
    seg_len_ = 1;
    seg_data_[1] = sample;
}

void TalkSegmenter::deliver(uint8_t side, TalkHost& host, bool tester_by_length) {
    host.trace(std::string(side == 0 ? ">> Checking Buffer Left:" : ">> Chk Buf. Tester:") +
                   std::to_string(seg_len_) + " Smps, Max:" + std::to_string(seg_peak_),
               true);
    host.send_segment(seg_data_, seg_len_, side, seg_peak_);
    host.trace(tester_by_length ? ">> Scan Completed. " : ">> Scan Completed.", true);
}

void TalkSegmenter::close(TalkState next, TalkHost& host) {
    seg_len_ = 0;
    silence_count_ = 0;
    state_ = next;
    host.trace(">> No Talk", false);
    host.show_testing(false, false);
    seg_peak_ = 0;
}

std::vector<uint8_t> to_8bit(const std::vector<int16_t>& store, int32_t n, int32_t peak) {
    std::vector<uint8_t> out(static_cast<size_t>(n) + 1, 0);
    const double g = 256.0 / static_cast<double>(peak);
    const int16_t* __restrict in = store.data();
    uint8_t* __restrict to = out.data();
    for (int32_t i = 1; i <= n; ++i) {
        const double v = 128.0 + g * static_cast<double>(in[i]);
        // Rounding is monotonic and keeps whole numbers, so rounding first and limiting to
        // 1..255 after gives the limiting then rounding it stands for, and leaves the loop
        // free of branches. Below 0 the rounding gives at most 0, which becomes 1 as well.
        int32_t r = static_cast<int32_t>(platform::basic::round_half_even_in_range(v));
        r = r < 1 ? 1 : r;
        r = r > 255 ? 255 : r;
        to[i] = static_cast<uint8_t>(r);
    }
    return out;
}

}  // namespace live
