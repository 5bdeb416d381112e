// The scan library: a thorns-and-jumps scan over 64-bit samples in a ScanRecord, its 8-bit
// entry point, a channel rescaler and the process-wide thorn threshold.
#include "libs/qv_aglobal/qv_aglobal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace libs::qv_aglobal {
namespace {

// Set by set_vorn, read once at the start of every scan. The program is single-threaded.
double g_threshold = 0.0;

double getVorn() { return g_threshold; }
double defMinPlat() { return 2.0; }
double defMaxPlat() { return 50.0; }
double defSegLen() { return 300.0; }

constexpr char kNoSamplesText[] = "No. of samples not transmitted !";
constexpr char kDoneText[] = " flics. Thorns & Jumps scan completed O.K";

// The threshold cut toward zero and kept in a signed byte: 300 wraps to 44. Computed
// modulo 256 so that values beyond the 32-bit range wrap the same way instead of
// overflowing; a non-finite threshold gives 0.
int thorn_level(double threshold) {
    if (!std::isfinite(threshold)) return 0;
    const double low = std::fmod(std::trunc(threshold), 256.0);
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<int>(low) & 0xFF));
}

struct SegmentCounts {
    int64_t thorns = 0;
    int64_t jumps = 0;
};

void put_status(ScanRecord& rec, const char* text) {
    std::strncpy(rec.status, text, sizeof rec.status - 1);
    rec.status[sizeof rec.status - 1] = '\0';
}

// "%f" and the status text, written without the C locale so that a host that set a
// locale with a decimal comma still gets "0.500000".
void put_done_status(ScanRecord& rec, double sos) {
    char buf[sizeof rec.status];
    auto [end, ec] = std::to_chars(buf, buf + 64, sos, std::chars_format::fixed, 6);
    if (ec != std::errc{}) end = buf;
    const size_t room = sizeof buf - 1 - static_cast<size_t>(end - buf);
    const size_t n = std::min(room, sizeof kDoneText - 1);
    std::memcpy(end, kDoneText, n);
    end[n] = '\0';
    put_status(rec, buf);
}

void set_result(double* p, double v) {
    if (p) *p = v;
}

// 127 / (peak - 128) as the rescale factor. A peak at or below the centre has no
// excursion to scale by; the samples then become silence instead of an infinite or
// sign-flipped scale.
double rescale_of_peak(int peak) { return peak > 128 ? 127.0 / (peak - 128) : 0.0; }

double clamp127(double v) { return std::clamp(v, -127.0, 127.0) + 0.0; }

int32_t scan(ScanRecord* rec, int32_t minJump, int32_t maxJump, int32_t segLen, double* spt,
             double* spj, double* jq, double* avj, double* sos, double* lj) {
    if (!rec) return QV_AGLOBAL_NO_SAMPLES;
    const int T = thorn_level(getVorn());

    std::fill(std::begin(rec->hist), std::end(rec->hist), 0.0);
    std::memset(rec->reserved0, 0, sizeof rec->reserved0);
    std::memset(rec->reserved8, 0, sizeof rec->reserved8);
    rec->status[0] = '\0';
    rec->pattern[0] = '\0';

    // A negative count holds no samples either; a count above the record's capacity is
    // read as the capacity.
    const int32_t n = std::min<int32_t>(rec->count, QV_AGLOBAL_MAX_SAMPLES);
    if (n <= 0) {
        put_status(*rec, kNoSamplesText);
        return QV_AGLOBAL_NO_SAMPLES;
    }

    // Non-positive settings select the defaults; jump lengths stop at the histogram's end.
    if (minJump <= 0) minJump = static_cast<int32_t>(defMinPlat());
    if (maxJump <= 0) maxJump = static_cast<int32_t>(defMaxPlat());
    if (segLen <= 0) segLen = static_cast<int32_t>(defSegLen());
    maxJump = std::min(maxJump, QV_AGLOBAL_HIST_SIZE - 1);
    const int64_t L = segLen;

    // Work on a copy with two zero slots after the samples: the last positions of the last
    // segment read up to s[n + 1], and past the count the samples read as silence.
    std::vector<double> s(static_cast<size_t>(n) + 2, 0.0);
    std::memcpy(s.data(), rec->samples, sizeof(double) * static_cast<size_t>(n));

    for (int32_t i = 0; i + 2 < n; ++i) s[i] = std::trunc((s[i] + s[i + 1] + s[i + 2]) / 3);
    std::memcpy(rec->samples, s.data(), sizeof(double) * static_cast<size_t>(n));

    std::array<double, QV_AGLOBAL_HIST_SIZE> hist{};
    std::array<SegmentCounts, QV_AGLOBAL_MAX_SEGMENTS> table{};
    int segments = 0;
    int64_t r = 0;
    for (int64_t k = 1; k <= n - L && segments < QV_AGLOBAL_MAX_SEGMENTS; k += L) {
        SegmentCounts& seg = table[segments++];
        for (int64_t j = k; j <= k + L; ++j) {
            const double a = s[j - 1], b = s[j], c = s[j + 1];
            if (a < b && b > c && a > T && b > T && c > T) ++seg.thorns;
            if (a > b && b < c && a < -T && b < -T && c < -T) ++seg.thorns;
            if (b - 3 < a && a < b + 3 && b - 3 < c && c < b + 3) {
                ++r;
                continue;
            }
            if (minJump <= r && r <= maxJump) {
                ++seg.jumps;
                hist[r] += 1;
            }
            r = 0;
        }
    }

    // Jump statistics over minJump..maxJump.
    double runs = 0, lengthSum = 0, gapSum = 0;
    int firstEmpty = 0;
    for (int len = minJump; len <= maxJump; ++len) {
        const double h = hist[len];
        runs += h;
        lengthSum += len * h;
        if (firstEmpty == 0 && h == 0) firstEmpty = len;
        if (firstEmpty > 0 && h > 0) gapSum += h * (len - firstEmpty);
    }
    const double AVJ = runs > 0 ? lengthSum / runs : 0.0;

    // Spread of the whole histogram, lengths 1..100.
    double A = 0, H = 0;
    int D = 0;
    for (int len = 1; len < QV_AGLOBAL_HIST_SIZE; ++len) {
        const double h = hist[len], left = hist[len - 1], d = std::fabs(len - AVJ);
        if (h >= 2) A += d * h;
        if (h > left && left > 0) A += d * h / 2;
        if (h > H) {
            if (H > 0) A += d * h / 2;
            H = h;
            D = len;
        }
    }
    if (D > 4) A += H * hist[D] / 2;
    const double JQ = std::sqrt(A);

    // Segment statistics over the second to the last segment; the first is only the
    // predecessor of the second.
    int64_t N = 0, decreases = 0, thornTotal = 0, jumpTotal = 0;
    size_t patternLen = 0;
    for (int seg = 2; seg <= segments; ++seg) {
        const SegmentCounts& cur = table[seg - 1];
        const SegmentCounts& prev = table[seg - 2];
        if (cur.thorns == 0 && cur.jumps == 0) continue;
        ++N;
        thornTotal += cur.thorns;
        jumpTotal += cur.jumps;
        if (cur.thorns < prev.thorns) ++decreases;
        if (cur.jumps < prev.jumps) ++decreases;
        const int64_t sum = cur.thorns + cur.jumps, prevSum = prev.thorns + prev.jumps;
        rec->segTotals[seg - 2] = static_cast<double>(sum);
        rec->pattern[patternLen++] = sum < prevSum ? '+' : sum == prevSum ? '=' : '-';
    }
    rec->pattern[patternLen] = '\0';

    // No non-empty segment: zeros, as the program's own scan gives, instead of 0 / 0.
    double SOS = 0, meanThorns = 0, meanJumps = 0;
    if (N > 0) {
        SOS = static_cast<double>(decreases) / static_cast<double>(N) * 100 * 0.01;
        meanThorns = static_cast<double>(thornTotal) / static_cast<double>(N);
        meanJumps = static_cast<double>(jumpTotal) / static_cast<double>(N);
    }

    for (int len = minJump; len <= maxJump; ++len) hist[len] = hist[len] / (n * 5000.0);
    std::copy(hist.begin(), hist.end(), std::begin(rec->hist));
    rec->avj = AVJ;
    rec->jq = JQ;

    set_result(spt, std::floor(6000 * meanThorns / static_cast<double>(L)) + 1);
    set_result(spj, std::floor(6000 * meanJumps / static_cast<double>(L)) + 1);
    set_result(sos, SOS);
    set_result(lj, std::floor(std::sqrt(gapSum)));
    set_result(jq, JQ);
    set_result(avj, AVJ);

    put_done_status(*rec, SOS);
    return QV_AGLOBAL_DONE;
}

int32_t scan_bytes(const uint8_t* data, int32_t len, int32_t dcOffset, double* spt, double* spj,
                   double* jq, double* avj, double* sos, double* lj, double* hist100) {
    const int32_t n = data ? std::clamp<int32_t>(len, 0, QV_AGLOBAL_MAX_SAMPLES) : 0;
    int peak = 0;
    for (int32_t i = 0; i < n; ++i) peak = std::max<int>(peak, data[i]);
    const double scale = rescale_of_peak(peak);

    auto scratch = std::make_unique<ScanRecord>();
    for (int32_t i = 0; i < n; ++i) {
        const int64_t centred = int64_t{data[i]} - dcOffset - 128;
        scratch->samples[i] = clamp127(std::floor(static_cast<double>(centred) * scale));
    }
    scratch->count = n;
    const int32_t result = scan(scratch.get(), 2, 50, len / 10, spt, spj, jq, avj, sos, lj);
    if (hist100) std::copy(scratch->hist, scratch->hist + 100, hist100);
    return result;
}

void normalise_channel(const SourceRecord* src, ScanRecord* dst, int32_t ch) {
    if (!dst) return;
    if (!src || ch < 0 || ch >= QV_AGLOBAL_SOURCE_CHANNELS) {
        dst->count = 0;
        return;
    }
    // A negative length holds nothing: reading 20500 bytes the caller never had would be
    // worse than an empty channel.
    const int32_t length = src->length[ch];
    const uint8_t* data = src->data;
    const int32_t n = data ? std::clamp<int32_t>(length, 0, QV_AGLOBAL_MAX_SAMPLES) : 0;
    const int32_t dc = src->dc[ch];

    uint8_t peak = 0;  // held in 8 bits
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = data[i] - dc - 128;
        if (d > peak) peak = static_cast<uint8_t>(d);
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = data[i] - dc - 128;
        // No excursion above the centre: nothing to scale by, so the channel is silence.
        dst->samples[i] = peak > 0 ? clamp127(std::floor(d * 127.0 / peak)) : 0.0;
    }
    dst->count = n;
}

}  // namespace
}  // namespace libs::qv_aglobal

extern "C" {

QV_AGLOBAL_API int32_t scan_tj(ScanRecord* rec, int32_t minJump, int32_t maxJump, int32_t /*rate*/,
                               int32_t /*unused5*/, int32_t /*unused6*/, int32_t segLen,
                               double* spt, double* spj, double* jq, double* avj, double* sos,
                               double* lj) {
    return libs::qv_aglobal::scan(rec, minJump, maxJump, segLen, spt, spj, jq, avj, sos, lj);
}

QV_AGLOBAL_API int32_t cvb_scan_tj(const uint8_t* data, int32_t len, int32_t dcOffset,
                                   double* spt, double* spj, double* jq, double* avj,
                                   double* sos, double* lj, double* hist100) {
    return libs::qv_aglobal::scan_bytes(data, len, dcOffset, spt, spj, jq, avj, sos, lj,
                                        hist100);
}

QV_AGLOBAL_API void set_vorn(double threshold) { libs::qv_aglobal::g_threshold = threshold; }

QV_AGLOBAL_API void speakNorm(const SourceRecord* src, ScanRecord* dst, int32_t ch) {
    libs::qv_aglobal::normalise_channel(src, dst, ch);
}

}  // extern "C"
