/*
 * Searches a block of unsigned 8-bit sound for its first long loud stretch, scans that for spikes
 * and flat runs, and turns the counts into three bar values. QuickCheck fills the buffer and its
 * count in the shared state, then calls scan_TJ, which reads them and writes its results back
 * there. Errors raised on the way are caught in QuickCheck, whose threshold tests on the state
 * then decide whether there is a result.
 */
#include "player/play_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/basic/error.h"
#include "platform/basic/rounding.h"

namespace player {

namespace basic = platform::basic;
using basic::Variant;

namespace {

constexpr int32_t kSegments = 8;
constexpr int32_t kFlat = 10;
constexpr int32_t kShortestJump = 2;
constexpr int32_t kLongestJump = 35;
constexpr double kScale = 3000;
constexpr int32_t kMaxScan = 20500;

double number_of(const Variant& v) { return v.is_empty() ? 0.0 : v.as_double(); }

}  // namespace

JumpStats jump_stats(const JumpHistogram& h) {
    JumpStats st;
    for (int32_t len = kShortestJump; len <= kLongestJump; ++len) {
        st.total += h[len];
        st.weighted += len * h[len];
        if (st.first == 0 && h[len] == 0) st.first = len;
    }
    // Jumps longer than the first unused length weigh by their distance past it: with first at 5,
    // three jumps of length 7 add 6.
    if (st.first != 0)
        for (int32_t len = st.first + 1; len <= kLongestJump; ++len) st.LJsum += h[len] * (len - st.first);
    st.avg = st.total != 0 ? double(st.weighted) / st.total : 0.0;
    for (int32_t len = 1; len <= 100; ++len) {
        if (h[len] > 1) st.jq += std::abs(st.avg - len) * h[len];
        if (h[len] > st.most) {
            if (st.most > 0) st.jq += std::abs(st.avg - len) * h[len] / 2;
            st.most = h[len];
            st.mode = len;
        }
    }
    // h[mode] equals most, so this adds half the square of the highest count: 10 jumps at length 6
    // add 50.
    if (st.mode > 4) st.jq += double(h[st.mode]) * st.most / 2;
    return st;
}

SegmentSummary segment_summary(const std::vector<SegmentCounts>& seg, int32_t c, int32_t S) {
    SegmentSummary sum;
    auto at = [&](int32_t s) { return s < int32_t(seg.size()) ? seg[s] : SegmentCounts{}; };
    for (int32_t s = 1; s <= c; ++s) {
        const SegmentCounts now = at(s), before = at(s - 1);
        sum.T += now.thorns;
        sum.U += now.jumps;
        sum.drops += (now.thorns < before.thorns) + (now.jumps < before.jumps);
    }
    if (c == 0 || S == 0) basic::raise(basic::err::DivisionByZero);
    sum.SOS = std::floor(double(sum.drops) / c * 100) / 100;
    // Mean count per segment, per sample, times 3000, rounded down: 40 thorns in 8 segments of
    // 1375 samples give 10.
    sum.SPT = std::floor((double(sum.T) / c) / S * kScale);
    sum.SPJ = std::floor((double(sum.U) / c) / S * kScale);
    return sum;
}

BarValues bar_values(double JQ, double SPT, double SPJ) { return {JQ / 10 * 100, SPT / 100 * 100, SPJ / 100 * 100}; }

void PlayCheck::scan_TJ() {
    // Zeroed before anything can raise, so a scan cut short by an error leaves rates that
    // QuickCheck rejects.
    s_.PlaySPT = 0;
    s_.PlaySPJ = 0;
    starts_.clear();
    int32_t n = s_.PlayCount;
    if (n <= 0) return;
    n = std::min(n, kMaxScan);
    const int32_t S = n / kSegments;
    s_.PlaySegLen = S;
    if (S == 0) basic::raise(basic::err::DivisionByZero);
    auto sample = [this](int32_t i) -> int32_t {
        if (i < 0 || i >= int32_t(s_.PlayBuf.size())) basic::raise(basic::err::SubscriptOutOfRange);
        return s_.PlayBuf[size_t(i)];
    };
    JumpHistogram hist{};
    std::vector<SegmentCounts> seg(100);
    int32_t r = 0, c = 0;
    // The last start is at most n - S: 10001 samples give S = 1250 and eight starts, 1 to 8751,
    // while 10000 samples give seven.
    for (int32_t p = 1; p <= n - S; p += S) {
        ++c;
        starts_.push_back(p);
        int32_t t = 0, u = 0;
        // The end is inclusive, so the sample at p + S is read again as the first of the next
        // segment. The run length r carries over between segments.
        for (int32_t q = p; q <= p + S; ++q) {
            const int32_t x0 = sample(q), x1 = sample(q + 1), x2 = sample(q + 2);
            // A zero sample neither extends nor ends a flat run.
            if (x0 == 0) continue;
            // A thorn stands at least 2 beyond both neighbours, with all three on the same side of
            // zero: 5, 8, 6 counts, 5, 8, 7 does not.
            if (x1 > x0 + 1 && x1 > x2 + 1 && x0 > 0 && x1 > 0 && x2 > 0) ++t;
            if (x0 > x1 + 1 && x2 > x1 + 1 && x0 < 0 && x1 < 0 && x2 < 0) ++t;
            if (x1 - kFlat < x0 && x0 < x1 + kFlat && x1 - kFlat < x2 && x2 < x1 + kFlat) {
                ++r;
            } else {
                // A jump belongs to the segment where its run ends. Runs outside 2..35 are
                // dropped, and one still open when the scan ends is not counted.
                if (r >= kShortestJump && r <= kLongestJump) {
                    ++u;
                    ++hist[size_t(r)];
                }
                r = 0;
            }
        }
        if (c < 100) seg[size_t(c)] = {t, u};
    }
    const JumpStats js = jump_stats(hist);
    const SegmentSummary sum = segment_summary(seg, c, S);
    s_.PlaySOS = sum.SOS;
    s_.PlaySPT = sum.SPT;
    s_.PlaySPJ = sum.SPJ;
    s_.PlayJQ = std::sqrt(js.jq);
    s_.PlayAVJ = js.avg;
    s_.PlayLJ = std::sqrt(double(js.LJsum));
    // The average is 0 when no jump was found. Zeroing these four makes QuickCheck return Empty.
    if (js.avg < 1 || js.avg > 16) {
        s_.PlaySPT = 0;
        s_.PlaySPJ = 0;
        s_.PlayJQ = 0;
        s_.PlayAVJ = 0;
    }
}

Variant PlayCheck::QuickCheck(const std::vector<uint8_t>& FileBuf, int16_t NumberOfSamps, Variant& BG,
                              Variant& offset, Variant& RVstress, Variant& RVexcite, Variant& RVcog) {
    s_.PlayCount = 0;
    const double bg = number_of(BG);
    const double off = number_of(offset);
    const int32_t last = std::min<int32_t>(NumberOfSamps, int32_t(FileBuf.size()) - 1);
    auto loud = [&](int32_t i) { return std::abs(int32_t(FileBuf[size_t(i)]) - 128) > bg; };
    try {
        for (int32_t i = 1; i <= NumberOfSamps - 1 && i <= last; ++i) {
            if (!loud(i)) continue;
            int32_t k = 0, peak = 0, quiet = 0;
            for (int32_t j = i; j <= i + 10000 && j <= last; ++j) {
                // Up to 1000 quiet samples in a row stay in the stretch; the next one ends it and
                // is not stored.
                quiet = loud(j) ? 0 : quiet + 1;
                if (quiet > 1000) break;
                const int16_t v = basic::cint((int32_t(FileBuf[size_t(j)]) - 128) - off);
                s_.PlayBuf[size_t(k)] = v;
                peak = std::max(peak, std::abs(int32_t(v)));
                ++k;
            }
            // A stretch of 1600 samples or fewer is passed over whole, and the next one overwrites
            // it from index 0.
            i += k;
            if (k > 1600) {
                // The scan's last windows read up to three entries past the stretch: they hold
                // silence, not what an earlier check left there.
                for (int32_t m = k; m <= k + 2 && m < int32_t(s_.PlayBuf.size()); ++m) s_.PlayBuf[size_t(m)] = 0;
                // Scales the loudest sample to 128: a peak of 64 gives a gain of 2, so 20 becomes
                // 40.
                const double gain = 128.0 / peak;
                for (int32_t m = 0; m <= k; ++m) s_.PlayBuf[size_t(m)] = basic::floor16(s_.PlayBuf[size_t(m)] * gain);
                s_.PlaySegLen = 0;
                s_.PlayCount = k;
                break;
            }
        }
    } catch (const basic::Error&) {
        // A sample that does not fit ends the search with what it has collected.
    }
    // PlayCount is either 0 or above 1600 here, so this is the exit for sound with no long enough
    // stretch.
    if (s_.PlayCount < 1200) return {};
    try {
        scan_TJ();
    } catch (const basic::Error&) {
        // The scan ends at its error; the test of its results decides.
    }
    if (std::floor(s_.PlaySPT) == 0 || std::floor(s_.PlayAVJ) < 2 || std::floor(s_.PlayJQ) == 0 ||
        std::floor(s_.PlaySPJ) == 0)
        return {};
    const BarValues bars = bar_values(s_.PlayJQ, s_.PlaySPT, s_.PlaySPJ);
    if (move_bars) move_bars(bars);
    RVstress = bars.stress;
    RVexcite = bars.excite;
    RVcog = bars.cog;
    return s_.PlayLJ;
}

}  // namespace player
