#include "analysis/thorns_jumps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "analysis/analysis_shared.h"
#include "platform/basic/rounding.h"

namespace analysis {

using platform::basic::cint;
using platform::basic::floor16;
using platform::basic::int_floor;

bool admit_scan_count(int32_t& count) {
    auto& sh = shared();
    if (count < kMinScanSamples) {
        sh.ScanStatus = "No. of samples not transmitted !";
        return false;
    }
    if (count > kMaxScanSamples) count = kMaxScanSamples;
    sh.ScanWindow = static_cast<double>(count) / 10.0;
    return true;
}

namespace {

constexpr int kSegments = kScanSegments;
constexpr int32_t kFlatTolerance = 3;  // fixed, independent of the thorn level
constexpr size_t kBlock = 64;          // positions per flat mask
constexpr size_t kLongRuns = 101;      // histogram slot of the runs longer than 100, not reported

// Flat runs, the histogram and the jumps, carried over positions and segments. A run's
// length is counted when the next position that is not flat ends it.
class RunCounter {
public:
    RunCounter(int32_t min_jump, int32_t max_jump) : min_jump_(min_jump), max_jump_(max_jump) {}

    void step(bool flat) {
        if (flat) {
            ++run_;
            return;
        }
        end_run(run_);
        run_ = 0;
    }

    // len (1..kBlock) positions; bit k of flat is set when position k is flat.
    void block(uint64_t flat, size_t len) {
        const uint64_t valid = len == kBlock ? ~uint64_t{0} : (uint64_t{1} << len) - 1;
        const uint64_t ends = ~flat & valid;  // the positions that end a run, of whatever length
        if (ends == 0) {
            run_ += static_cast<int32_t>(len);
            return;
        }
        // An end right after another ends a run of none: those are only counted. The others,
        // the first position too, end a run from the previous end or the one carried in.
        const uint64_t after_end = ends << 1;
        const int32_t empty = std::popcount(ends & after_end);
        hist_[0] += empty;
        jumps_ += is_jump(0) ? empty : 0;
        for (uint64_t longer = ends & ~after_end; longer != 0; longer &= longer - 1) {
            const int k = std::countr_zero(longer);
            const uint64_t before = ends & ((uint64_t{1} << k) - 1);
            end_run(before == 0 ? run_ + k : k - 1 - (63 - std::countl_zero(before)));
        }
        run_ = static_cast<int32_t>(len) - 1 - (63 - std::countl_zero(ends));
    }

    // The jumps since the last call.
    int32_t take_jumps() { return std::exchange(jumps_, 0); }

    void copy_hist(std::array<int32_t, 101>& out) const { std::copy_n(hist_.begin(), out.size(), out.begin()); }

private:
    bool is_jump(int32_t r) const { return min_jump_ <= r && r <= max_jump_; }

    void end_run(int32_t r) {
        jumps_ += is_jump(r) ? 1 : 0;
        ++hist_[std::min(static_cast<size_t>(r), kLongRuns)];
    }

    int32_t min_jump_, max_jump_;
    int32_t run_ = 0;
    int32_t jumps_ = 0;
    std::array<int32_t, kLongRuns + 1> hist_{};
};

// How far beyond the levels the outer samples of a peak or trough reach: a thorn for every
// level it passes.
inline int32_t thorn_reach(int32_t a, int32_t b, int32_t c) {
    const bool peak = (a < b) & (c < b);
    const bool trough = (a > b) & (c > b);
    return peak ? std::min(a, c) : trough ? -std::max(a, c) : std::numeric_limits<int32_t>::min();
}

inline bool is_flat(int32_t a, int32_t b, int32_t c) {
    return (b - kFlatTolerance < a) & (a < b + kFlatTolerance) & (b - kFlatTolerance < c) & (c < b + kFlatTolerance);
}

// Eight positions side by side in 16-bit lanes; a comparison gives -1 where it holds.
using Lanes = int16_t __attribute__((vector_size(16)));
using ULanes = uint16_t __attribute__((vector_size(16)));
using ByteLanes = int8_t __attribute__((vector_size(8)));
constexpr size_t kLanes = 8;
constexpr int16_t kLowest = std::numeric_limits<int16_t>::min();

inline Lanes load_lanes(const int16_t* s) {
    Lanes v;
    std::memcpy(&v, s, sizeof v);
    return v;
}

inline Lanes lanes_min(Lanes a, Lanes b) { return a < b ? a : b; }
inline Lanes lanes_max(Lanes a, Lanes b) { return a > b ? a : b; }

// |a - b| < kFlatTolerance; the difference of the larger and the smaller always fits 16 bits
// unsigned.
inline Lanes lanes_near(Lanes a, Lanes b) {
    const ULanes d = std::bit_cast<ULanes>(lanes_max(a, b)) - std::bit_cast<ULanes>(lanes_min(a, b));
    return d < kFlatTolerance;
}

// Bit k set where lane k holds -1.
inline uint64_t lane_bits(Lanes m) {
    const ByteLanes bytes = __builtin_convertvector(m, ByteLanes);
    uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&w, &bytes, sizeof w);
    } else {
        for (size_t j = 0; j < kLanes; ++j) w |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[j])) << (8 * j);
    }
    // Eight 0/1 bytes to eight bits at once: the product gathers byte j into bit 56 + j.
    return ((w & 0x0101010101010101u) * 0x0102040810204080u) >> 56;
}

// The thorn levels for 16-bit reaches: with no sample at kLowest a reach, -max(a, c) for a
// trough, fits 16 bits, and kLowest stands for no thorn; a level beyond 16 bits passes every
// reach or none, as its nearest 16-bit value does.
inline Lanes level_lanes(int32_t level) {
    const auto l = static_cast<int16_t>(std::clamp<int32_t>(level, kLowest, std::numeric_limits<int16_t>::max()));
    return Lanes{} + l;
}

// kBlock positions whose triples are s(k), s(k+1), s(k+2) (s holds kBlock + 2 samples, none
// of them kLowest): thorns counted per level and lane, flat positions returned as a mask.
template <size_t levels>
uint64_t walk_block(const int16_t* s, const std::array<Lanes, levels>& level, std::array<Lanes, levels>& thorns) {
    uint64_t flat = 0;
    const Lanes none = Lanes{} + kLowest;
    for (size_t g = 0; g < kBlock / kLanes; ++g) {
        const Lanes a = load_lanes(s), b = load_lanes(s + 1), c = load_lanes(s + 2);
        s += kLanes;
        const Lanes peak = (a < b) & (c < b);
        const Lanes trough = (a > b) & (c > b);
        const Lanes reach = peak ? lanes_min(a, c) : trough ? -lanes_max(a, c) : none;
        for (size_t l = 0; l < levels; ++l) thorns[l] -= reach > level[l];
        flat |= lane_bits(lanes_near(a, b) & lanes_near(c, b)) << (kLanes * g);
    }
    return flat;
}

// The same, one position at a time in 32 bits, for samples that may hold kLowest.
template <size_t levels>
uint64_t walk_block_wide(const int16_t* s, const std::array<int32_t, levels>& level,
                         std::array<int32_t, levels>& thorns) {
    uint64_t flat = 0;
    for (size_t k = 0; k < kBlock; ++k) {
        const int32_t a = s[k], b = s[k + 1], c = s[k + 2];
        const int32_t reach = thorn_reach(a, b, c);
        for (size_t l = 0; l < levels; ++l) thorns[l] += reach > level[l] ? 1 : 0;
        flat |= static_cast<uint64_t>(is_flat(a, b, c)) << k;
    }
    return flat;
}

// Whether x(0..n-1) holds kLowest.
bool holds_lowest(std::span<const int16_t> x, size_t n) {
    Lanes low = Lanes{} + std::numeric_limits<int16_t>::max();
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) low = lanes_min(low, load_lanes(x.data() + i));
    for (size_t j = 0; j < kLanes; ++j) {
        if (low[j] == kLowest) return true;
    }
    return std::find(x.begin() + static_cast<ptrdiff_t>(i), x.begin() + static_cast<ptrdiff_t>(n), kLowest) !=
           x.begin() + static_cast<ptrdiff_t>(n);
}

// The walk for a fixed number of thorn levels.
template <size_t levels>
class Walker {
public:
    Walker(std::span<const int16_t> x, const int32_t* thorn_levels, int32_t min_jump, int32_t max_jump)
        : x_(x), runs_(min_jump, max_jump) {
        std::copy_n(thorn_levels, levels, level_.begin());
        for (size_t l = 0; l < levels; ++l) level_lanes_[l] = level_lanes(level_[l]);
    }

    ThornsJumpsWalk walk(int32_t n) {
        // Positions stay below n - S + S + 2 <= n for n of at least 251.
        wide_ = holds_lowest(x_, std::min(x_.size(), static_cast<size_t>(n)));
        ThornsJumpsWalk w;
        const double S = static_cast<double>(n) / 10.0;
        // Segment and position starts are running sums: the results depend on that
        // accumulation, and on the rounding of every position half to even.
        const double last_start = static_cast<double>(n) - S;
        int seg = 0;
        for (double p = 1.0; p <= last_start; p += S) {
            if (++seg > kSegments) break;
            thorns_ = {};
            lane_thorns_ = {};
            walk_segment(p, p + S);
            for (size_t l = 0; l < levels; ++l) {
                int32_t t = thorns_[l];
                for (size_t j = 0; j < kLanes; ++j) t += lane_thorns_[l][j];
                w.thorns[l][static_cast<size_t>(seg)] = t;
            }
            w.jumps[static_cast<size_t>(seg)] = runs_.take_jumps();
        }
        runs_.copy_hist(w.hist);
        return w;
    }

private:
    // Positions p, p + 1, ... while at most q_end, each sum rounded as the arithmetic does.
    // Below the next power of two q + 1 is exact, so the fraction of q stays the same and,
    // unless it is exactly a half, position q + k reads samples round(q) + k + 0, 1, 2: such
    // stretches go through walk_run. The few positions whose sums cross the power of two go
    // one by one as the rules state them. A half needs one bit of fraction, so its sums are
    // exact all through the segment: walk_half_run.
    void walk_segment(double q, double q_end) {
        const auto whole = static_cast<uint32_t>(q);  // q >= 1
        if (q - static_cast<double>(whole) == 0.5) {
            walk_half_run(whole, positions(q, q_end, std::numeric_limits<size_t>::max()));
            return;
        }
        while (q <= q_end) {
            const auto binade_end = static_cast<double>(uint64_t{1} << std::bit_width(static_cast<uint32_t>(q)));
            // Every sum up to q + k + 2 is exact while it stays below binade_end. Both
            // differences are exact: q lies in [binade_end / 2, binade_end).
            const double room = binade_end - q - 2.0;
            if (room > 0.0) {
                const size_t count = positions(q, q_end, static_cast<size_t>(std::ceil(room)));  // k < room
                walk_run(index(q), count);
                q += static_cast<double>(count);
            }
            for (; q <= q_end && q < binade_end; q += 1.0) walk_position(q);
        }
    }

    // How many of q, q + 1, ... are at most q_end, counting no further than most, up to
    // which every q + k is exact.
    static size_t positions(double q, double q_end, size_t most) {
        auto count = std::min(most, static_cast<size_t>(q_end - q) + 1);
        // q_end - q may be rounded; the sums are exact.
        while (count > 0 && !(q + static_cast<double>(count - 1) <= q_end)) --count;
        while (count < most && q + static_cast<double>(count) <= q_end) ++count;
        return count;
    }

    // count positions from whole + 1/2 on. Position t + 1/2 rounds to the even one of t and
    // t + 1, and so do its neighbours: its triple repeats a sample and holds no thorn, and it
    // is flat when the two samples it reads, x(e) and x(e + 2) with e = t or t + 1 (the even
    // one), lie less than kFlatTolerance apart.
    void walk_half_run(size_t whole, size_t count) {
        const int16_t* x = x_.data();
        for (size_t t = whole, end = whole + count; t < end; t += kBlock) {
            const size_t len = std::min(kBlock, end - t);
            uint64_t flat = 0;
            for (size_t k = 0; k < len; ++k) {
                const size_t e = (t + k + 1) & ~size_t{1};
                const int32_t d = x[e + 2] - x[e];
                flat |= static_cast<uint64_t>((d > -kFlatTolerance) & (d < kFlatTolerance)) << k;
            }
            runs_.block(flat, len);
        }
    }

    // count positions whose triples start at consecutive samples from first on.
    void walk_run(size_t first, size_t count) {
        const int16_t* s = x_.data() + first;
        for (; count >= kBlock; count -= kBlock, s += kBlock) runs_.block(walk_block_of(s), kBlock);
        if (count == 0) return;
        // The rest from a copy padded with its last sample: a padded triple ends in two equal
        // samples and so holds no thorn; its flat bit is left out.
        std::array<int16_t, kBlock + 2> tail;
        std::copy_n(s, count + 2, tail.begin());
        std::fill(tail.begin() + static_cast<ptrdiff_t>(count + 2), tail.end(), s[count + 1]);
        runs_.block(walk_block_of(tail.data()), count);
    }

    uint64_t walk_block_of(const int16_t* s) {
        return wide_ ? walk_block_wide(s, level_, thorns_) : walk_block(s, level_lanes_, lane_thorns_);
    }

    void walk_position(double q) {
        const int32_t a = x_[index(q)], b = x_[index(q + 1.0)], c = x_[index(q + 2.0)];
        const int32_t reach = thorn_reach(a, b, c);
        for (size_t l = 0; l < levels; ++l) thorns_[l] += reach > level_[l] ? 1 : 0;
        runs_.step(is_flat(a, b, c));
    }

    // Positions are at least 1 and far below 2^52.
    static size_t index(double pos) { return static_cast<size_t>(platform::basic::round_half_even_in_range(pos)); }

    std::span<const int16_t> x_;
    std::array<int32_t, levels> level_{};
    std::array<Lanes, levels> level_lanes_{};
    bool wide_ = false;
    std::array<int32_t, levels> thorns_{};
    std::array<Lanes, levels> lane_thorns_{};  // at most one per lane and 8 positions of a segment
    RunCounter runs_;
};

}  // namespace

ThornsJumpsWalk walk_thorns_and_jumps(std::span<const int16_t> x, int32_t n, std::span<const int32_t> thorn_levels,
                                      int32_t min_jump, int32_t max_jump) {
    const int32_t* levels = thorn_levels.data();
    switch (std::min(thorn_levels.size(), static_cast<size_t>(kMaxThornLevels))) {
    case 0: return Walker<0>(x, levels, min_jump, max_jump).walk(n);
    case 1: return Walker<1>(x, levels, min_jump, max_jump).walk(n);
    case 2: return Walker<2>(x, levels, min_jump, max_jump).walk(n);
    case 3: return Walker<3>(x, levels, min_jump, max_jump).walk(n);
    default: return Walker<4>(x, levels, min_jump, max_jump).walk(n);
    }
}

ThornsJumpsResult scan_thorns_and_jumps(std::span<const int16_t> x, int32_t n, int32_t thorn_level,
                                        int32_t min_jump, int32_t max_jump) {
    const int32_t level[1] = {thorn_level};
    return thorns_jumps_results(walk_thorns_and_jumps(x, n, level, min_jump, max_jump), 0, n, min_jump, max_jump);
}

ThornsJumpsResult thorns_jumps_results(const ThornsJumpsWalk& walk, int level, int32_t n, int32_t min_jump,
                                       int32_t max_jump) {
    ThornsJumpsResult res;
    res.hist = walk.hist;
    const auto& h = res.hist;
    const auto& thorns = walk.thorns[static_cast<size_t>(level)];
    const auto& jumps = walk.jumps;
    const double S = static_cast<double>(n) / 10.0;
    res.window = S;

    // Jump statistics over the counted lengths.
    const int32_t lo = min_jump < 0 ? 0 : min_jump;
    const int32_t hi = max_jump > 100 ? 100 : max_jump;
    int64_t runs = 0;
    int64_t length_sum = 0;
    int32_t first_empty = 0;
    int64_t gap_sum = 0;
    for (int32_t L = lo; L <= hi; ++L) {
        const int32_t c = h[static_cast<size_t>(L)];
        runs += c;
        length_sum += static_cast<int64_t>(L) * c;
        if (first_empty == 0 && c == 0) first_empty = L;
        if (first_empty > 0 && c > 0) gap_sum += static_cast<int64_t>(c) * (L - first_empty);
    }
    const double avj = runs == 0 ? 0.0 : static_cast<double>(length_sum) / static_cast<double>(runs);
    res.avj = avj;

    // Spread of the whole histogram around the mean jump length.
    double A = 0.0;
    int32_t H = 0;
    int32_t mode = 0;
    for (int32_t L = 1; L <= 100; ++L) {
        const int32_t c = h[static_cast<size_t>(L)];
        const int32_t prev = h[static_cast<size_t>(L - 1)];
        const double e = std::fabs(static_cast<double>(L) - avj);
        if (c >= 2) A += e * c;
        if (c > prev && prev > 0) A += e * c / 2.0;
        if (c > H) {
            if (H > 0) A += e * c / 2.0;
            H = c;
            mode = L;
        }
    }
    if (mode > 4) A += static_cast<double>(H) * h[static_cast<size_t>(mode)] / 2.0;

    // Segment statistics; an empty segment is skipped but still stands before the next one.
    int32_t nonempty = 0;
    int64_t thorn_total = 0;
    int64_t jump_total = 0;
    int32_t decreases = 0;
    for (int s = 1; s <= kSegments; ++s) {
        const auto i = static_cast<size_t>(s);
        if (thorns[i] == 0 && jumps[i] == 0) continue;
        ++nonempty;
        thorn_total += thorns[i];
        jump_total += jumps[i];
        if (thorns[i] < thorns[i - 1]) ++decreases;
        if (jumps[i] < jumps[i - 1]) ++decreases;
    }
    double sos = 0.0;
    double mean_thorns = 0.0;
    double mean_jumps = 0.0;
    if (nonempty > 0) {
        sos = std::floor((static_cast<double>(decreases) / nonempty) * 100.0) / 100.0;
        mean_thorns = static_cast<double>(thorn_total) / nonempty;
        mean_jumps = static_cast<double>(jump_total) / nonempty;
    }
    res.sos = sos;
    res.spt = cint(int_floor(6000.0 * (mean_thorns / S)) + 1.0);
    res.spj = cint(int_floor(6000.0 * (mean_jumps / S)) + 1.0);
    res.lj = floor16(std::sqrt(static_cast<double>(gap_sum)));
    res.jq = cint(std::sqrt(A));
    return res;
}

}  // namespace analysis
