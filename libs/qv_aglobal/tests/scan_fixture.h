// Sample patterns whose smoothed shape is known, so a test can say how many thorns and
// jumps a scan must find.
#pragma once

#include "libs/qv_aglobal/qv_aglobal.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace libs::qv_aglobal::test {

// Heap record of exactly its own size, so AddressSanitizer sees any read past its end.
inline std::unique_ptr<ScanRecord> make_record(const std::vector<double>& x) {
    auto rec = std::make_unique<ScanRecord>();
    std::copy(x.begin(), x.end(), rec->samples);
    rec->count = static_cast<int32_t>(x.size());
    return rec;
}

struct Results {
    double spt = -7, spj = -7, jq = -7, avj = -7, sos = -7, lj = -7;
};

inline int32_t scan(ScanRecord& rec, int32_t segLen, Results& r, int32_t minJump = 0,
                    int32_t maxJump = 0) {
    return scan_tj(&rec, minJump, maxJump, 11025, 0, 0, segLen, &r.spt, &r.spj, &r.jq, &r.avj,
                   &r.sos, &r.lj);
}

// Flat level m with a bump (m+3, m+9, m+3) starting at each position p. Smoothed, the bump
// becomes m+1, m+4, m+5, m+4, m+1 with its crest at p: one peak thorn at position p whose
// three samples are at least m+4. The flat runs between bumps are p' - p - 5 long, so
// bumps 56 or more apart count no jump.
inline std::vector<double> bumps(size_t n, const std::vector<size_t>& at, double m) {
    std::vector<double> y(n, m);
    for (size_t p : at) {
        y[p] = m + 3;
        y[p + 1] = m + 9;
        y[p + 2] = m + 3;
    }
    return y;
}

// 0, 60, 0, -60 repeated: smoothed 20, 0, -20, 0, ... With the threshold at -128 every
// crest and trough is a thorn, so every segment is non-empty and no position is flat.
inline std::vector<double> zigzag(size_t n) {
    static const double cycle[4] = {0, 60, 0, -60};
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i) y[i] = cycle[i % 4];
    return y;
}

// Blocks of B samples alternating 0 and 30, the first (from sample 1) at 0. Smoothed, every
// block gives one flat run of B - 4 positions ending on a ramp, and no thorn. Segment
// boundaries that are a multiple of B apart fall on ramps, so no run is split.
inline std::vector<double> blocks(size_t n, size_t B) {
    std::vector<double> y(n);
    y[0] = 30;
    for (size_t i = 1; i < n; ++i) y[i] = ((i - 1) / B) % 2 ? 30 : 0;
    return y;
}

inline std::string status_of(const ScanRecord& rec) { return rec.status; }

}  // namespace libs::qv_aglobal::test
