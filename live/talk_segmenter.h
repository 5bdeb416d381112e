// Cuts the subject's and the tester's talk into segments, one frame at a time.
// The tester's talk ends a subject segment; the subject's talk never ends a tester segment.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "live/line_levels.h"
#include "live/sample_range.h"

namespace live {

// What the segmenter tells its line monitor. Calls come from inside the frame loop.
class TalkHost {
public:
    virtual ~TalkHost() = default;
    virtual void trace(const std::string& text, bool timed) = 0;
    // Label5(0) "Testing Left" and Label5(1) "Testing Right".
    virtual void show_testing(bool left, bool right) = 0;
    // A finished segment that passed its length test: store(1..length), side 0 subject / 1 tester.
    virtual void send_segment(const std::vector<int16_t>& store, int32_t length, uint8_t side, int32_t peak) = 0;
};

// Who is talking: nobody, the left or the right channel, or PR, the pause after a tester
// segment ended by silence, which holds off subject starts until the line has been quiet.
enum class TalkState { None, Left, Right, PR };

// "", "LEFT", "RIGHT", "PR".
const char* talk_state_text(TalkState state);

class TalkSegmenter {
public:
    static constexpr int32_t kStoreSize = 30001;  // SegData(0..30000)
    static constexpr int32_t kSilenceEnd = 1100;
    static constexpr int32_t kInterruptCut = 1500;
    static constexpr int32_t kMinLength = 2000;
    static constexpr int32_t kMaxLength = 20000;
    static constexpr int32_t kHoldBytes = 1000;

    TalkSegmenter();

    // Start of a handled buffer: a tester segment that ended by silence holds subject starts
    // for the first bytes of the next buffer.
    void begin_buffer();
    // Every frame in every state: the hold ends once the byte index passes 1000.
    void check_hold(int32_t k) {
        if (k > kHoldBytes) hold_ = false;
    }
    // One frame while testing. dl, dr: coarse values less the coarse offsets;
    // left, right: the corrected samples.
    void frame(int32_t dl, int32_t dr, int16_t left, int16_t right, int32_t bg_left, int32_t bg_right,
               TalkHost& host) {
        frame_with(dl, dr, [left] { return left; }, [right] { return right; }, bg_left, bg_right, host);
    }
    // The same with the corrected samples formed only when the frame takes one: left() and
    // right() give them.
    template <class Left, class Right>
    void frame_with(int32_t dl, int32_t dr, const Left& left, const Right& right, int32_t bg_left, int32_t bg_right,
                    TalkHost& host);

    // Takes frames i..count-1 of a buffer for as long as they only grow the open segment or
    // pass in silence, exactly as frame_with would take them, and stops at the first frame
    // that would do more (open, cut, deliver or close): its index, or count. frames(i, l, r)
    // gives frame i's raw samples; its byte index first + 4 i ends the hold.
    template <class Frames>
    int64_t take_plain_frames(const Frames& frames, int64_t i, int64_t count, int64_t first, int32_t coarse_off_left,
                              int32_t coarse_off_right, int32_t off_left, int32_t off_right, int32_t bg_left,
                              int32_t bg_right);

    // STARTrec / STARTnoREC.
    void reset_for_test();
    // All 30001 elements of the store to 0 (only those written since the last clear can be
    // anything else, so only those are cleared).
    void clear_store();

    TalkState state() const { return state_; }
    int32_t seg_len() const { return seg_len_; }
    int32_t silence_count() const { return silence_count_; }
    int32_t seg_peak() const { return seg_peak_; }
    bool hold() const { return hold_; }
    const std::vector<int16_t>& store() const { return seg_data_; }

private:
    // take_plain_frames for an open segment on the left (subject) or the right (tester).
    template <bool left, class Frames>
    int64_t take_open_frames(const Frames& frames, int64_t i, int64_t count, const SampleRange& quiet_left,
                             const SampleRange& quiet_right, int32_t offset);
    void append(int16_t sample);
    // Shortens the segment at its end; the store keeps what was written.
    void cut(int32_t by) {
        if (seg_len_ > written_) written_ = seg_len_;
        seg_len_ -= by;
    }
    // Opens a segment on one side with its first sample.
    void open(TalkState side, int16_t sample, TalkHost& host);
    // One more sample of the open segment (side 0 subject, 1 tester); silence or length ends it.
    void extend(uint8_t side, int16_t sample, bool quiet, TalkHost& host);
    void deliver(uint8_t side, TalkHost& host, bool tester_by_length = false);
    void close(TalkState next, TalkHost& host);

    TalkState state_ = TalkState::None;
    int32_t seg_len_ = 0;
    int32_t silence_count_ = 0;
    int32_t seg_peak_ = 0;
    bool hold_ = false;
    std::vector<int16_t> seg_data_;
    int32_t written_ = 0;  // highest store index written since the last clear, but for an open segment
};

// In line: every frame of a test passes through these.
inline void TalkSegmenter::append(int16_t sample) {
    ++seg_len_;
    seg_data_[static_cast<size_t>(seg_len_)] = sample;
    const int32_t magnitude = std::abs(static_cast<int32_t>(sample));
    if (magnitude > seg_peak_) seg_peak_ = magnitude;
}

template <class Left, class Right>
void TalkSegmenter::frame_with(int32_t dl, int32_t dr, const Left& left, const Right& right, int32_t bg_left,
                               int32_t bg_right, TalkHost& host) {
    const int32_t al = std::abs(dl);
    const int32_t ar = std::abs(dr);
    switch (state_) {
    case TalkState::None:
        if (al > bg_left && !hold_) open(TalkState::Left, left(), host);
        if (ar >= bg_right) open(TalkState::Right, right(), host);
        break;
    case TalkState::Left:
        if (ar >= bg_right) {
            cut(silence_count_ + kInterruptCut);
            host.trace(">> Tester Interupt!", true);
            if (seg_len_ > kMinLength) deliver(0, host);
            close(TalkState::None, host);
            return;
        }
        extend(0, left(), al < bg_left, host);
        break;
    case TalkState::Right:
        extend(1, right(), ar < bg_right, host);
        break;
    case TalkState::PR:
        break;
    }
}

template <bool left, class Frames>
int64_t TalkSegmenter::take_open_frames(const Frames& frames, int64_t i, int64_t count, const SampleRange& quiet_left,
                                        const SampleRange& quiet_right, int32_t offset) {
    // The open segment's figures stay in registers until the run ends.
    int32_t len = seg_len_, silence = silence_count_, peak = seg_peak_;
    int16_t* store = seg_data_.data();
    for (; i < count; ++i) {
        int32_t l, r;
        frames(i, l, r);
        bool quiet;
        if constexpr (left) {
            if (!quiet_right.holds(r)) break;  // the tester interrupts
            quiet = quiet_left.holds(l);
        } else {
            quiet = quiet_right.holds(r);
        }
        if ((quiet && silence + 1 > kSilenceEnd) || len + 1 > kMaxLength) break;
        const int16_t v = LineLevels::correct(left ? l : r, offset);
        store[++len] = v;
        const int32_t magnitude = std::abs(static_cast<int32_t>(v));
        peak = magnitude > peak ? magnitude : peak;
        silence = quiet ? silence + 1 : 0;
    }
    seg_len_ = len, silence_count_ = silence, seg_peak_ = peak;
    return i;
}

template <class Frames>
int64_t TalkSegmenter::take_plain_frames(const Frames& frames, int64_t i, int64_t count, int64_t first,
                                         int32_t coarse_off_left, int32_t coarse_off_right, int32_t off_left,
                                         int32_t off_right, int32_t bg_left, int32_t bg_right) {
    // The thresholds as ranges of samples: a quiet left sample is one whose coarse distance
    // is below bg_left, a calm one at most bg_left; a right one is quiet below bg_right.
    const auto quiet_left = SampleRange::nearer_than(coarse_off_left, bg_left, 256);
    const auto calm_left = SampleRange::at_most(coarse_off_left, bg_left, 256);
    const auto quiet_right = SampleRange::nearer_than(coarse_off_right, bg_right, 128);
    const int64_t start = i;
    switch (state_) {
    case TalkState::None:
        for (; i < count; ++i) {
            int32_t l, r;
            frames(i, l, r);
            const bool held = hold_ && first + 4 * i <= kHoldBytes;
            if ((!calm_left.holds(l) && !held) || !quiet_right.holds(r)) break;
        }
        break;
    case TalkState::Left:
        i = take_open_frames<true>(frames, i, count, quiet_left, quiet_right, off_left);
        break;
    case TalkState::Right:
        i = take_open_frames<false>(frames, i, count, quiet_left, quiet_right, off_right);
        break;
    case TalkState::PR:
        i = count;
        break;
    }
    if (i > start) check_hold(static_cast<int32_t>(first + 4 * (i - 1)));
    return i;
}

inline void TalkSegmenter::extend(uint8_t side, int16_t sample, bool quiet, TalkHost& host) {
    append(sample);
    if (quiet) {
        ++silence_count_;
        if (silence_count_ > kSilenceEnd) {
            cut(silence_count_);
            if (seg_len_ > kMinLength) deliver(side, host);
            // A tester segment ended by silence holds off subject starts.
            close(side == 0 ? TalkState::None : TalkState::PR, host);
        }
    } else {
        silence_count_ = 0;
    }
    if (seg_len_ > kMaxLength) {
        cut(silence_count_);
        deliver(side, host, side == 1);
        close(TalkState::None, host);
    }
}

// The 8-bit form of a segment: element 0 is 0, elements 1..n are 128 + (256 / peak) * sample,
// limited to 1..255 and rounded half to even. Peak must not be 0.
std::vector<uint8_t> to_8bit(const std::vector<int16_t>& store, int32_t n, int32_t peak);

}  // namespace live
