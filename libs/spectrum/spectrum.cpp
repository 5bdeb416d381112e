/*
 * Measures how strongly a block of integer samples contains each of a row of evenly spaced
 * frequencies, and condenses those amplitudes into five summary values. The entry function checks
 * its arguments, copies the usable samples and has each window probed once per band, then averages
 * over the windows. Peak, share, centroid and tonality come from these averages, the RMS level
 * from the samples themselves. Nothing is kept between calls, and the output arrays are written
 * only at the end.
 */
#include "libs/spectrum/spectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kMinWindow = 16;
constexpr int32_t kMaxBands = SPECTRUM_BAND_VALUES - 1;
constexpr double kMaxTonality = 10.0;

// Amplitude of a sine of angular step w (radians per sample) in x, Hann weighted.
double band_amplitude(const double* x, int32_t len, double w) {
    // The mean is taken out first, as a constant offset would otherwise leak into the low bands.
    double mean = 0.0;
    for (int32_t k = 0; k < len; ++k) mean += x[k];
    mean /= len;
    const double two_pi = 8.0 * std::atan(1.0);
    double re = 0.0, im = 0.0, weight = 0.0;
    for (int32_t k = 0; k < len; ++k) {
        // The weight runs from 0 at both ends to 1 in the middle. len must be at least 2 for the
        // division; the caller passes no fewer than kMinWindow.
        const double h = 0.5 - 0.5 * std::cos(two_pi * k / (len - 1));
        const double v = (x[k] - mean) * h;
        re += v * std::cos(w * k);
        im += v * std::sin(w * k);
        weight += h;
    }
    // A sine of amplitude A correlates to about A / 2 times the sum of the weights, so doubling
    // and dividing by that sum gives A back.
    return 2.0 * std::sqrt(re * re + im * im) / weight;
}

// How far the geometric mean of the bands lies below their arithmetic mean, in decibels,
// at most kMaxTonality: 0 when every band is alike, large when few bands hold the energy.
// A band of 0 beside others that are not is as far as it goes.
double tonality_db(const double* amp, int32_t band_count, double sum) {
    double log_sum = 0.0;
    for (int32_t b = 1; b <= band_count; ++b) {
        // Returns before the logarithm of 0 would make the sum infinite.
        if (!(amp[b] > 0.0)) return kMaxTonality;
        log_sum += std::log(amp[b]);
    }
    const double arithmetic = sum / band_count;
    const double geometric = std::exp(log_sum / band_count);
    // Bands of 1 and 4 have means 2.5 and 2, which gives 10 * log10(1.25), about 0.97. The lower
    // bound also takes away a tiny negative value that rounding can leave when all bands are
    // alike.
    return std::clamp(10.0 * std::log10(arithmetic / geometric), 0.0, kMaxTonality);
}

}  // namespace

extern "C" int32_t spectrum(double window, double degree_factor, const int32_t* params, const int32_t* samples,
                            int32_t /*extra*/, double* results, double* bands) {
    if (params == nullptr || samples == nullptr || results == nullptr || bands == nullptr) return -1;
    if (!std::isfinite(window) || !std::isfinite(degree_factor) || degree_factor <= 0.0) return -1;
    // Rounding comes before the range check, so in the default rounding mode 15.5 becomes 16 and
    // is accepted.
    const double wr = std::nearbyint(window);
    if (wr < kMinWindow || wr > SPECTRUM_SAMPLE_BLOCK) return -1;
    const int32_t W = static_cast<int32_t>(wr);
    const int32_t band_count = params[1];
    const int32_t offset = params[2];
    const int32_t windows = params[3];
    if (band_count < 1 || band_count > kMaxBands || windows < 1) return -1;

    // Never past the block, whatever the count says.
    const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(W) * windows, SPECTRUM_SAMPLE_BLOCK);
    // A negative count becomes 0 and is no error. The product above is formed in 64 bits because a
    // large window count would overflow 32.
    const int32_t span = static_cast<int32_t>(std::clamp<int64_t>(params[0], 0, wanted));

    std::vector<double> x(static_cast<size_t>(span));
    for (int32_t k = 0; k < span; ++k) x[static_cast<size_t>(k)] = samples[k];

    double amp[SPECTRUM_BAND_VALUES] = {};
    int32_t used = 0;
    const double pi = 4.0 * std::atan(1.0);
    const double step = 2.0 * pi / 16.0 * degree_factor;
    for (int32_t start = 0; start < span; start += W) {
        const int32_t len = std::min(W, span - start);
        // A last piece under 16 samples adds nothing to the bands but still counts for the RMS:
        // with W 1024 and a span of 2058, the final 10 samples are skipped here.
        if (len < kMinWindow) break;
        for (int32_t b = 1; b <= band_count; ++b) {
            amp[b] += band_amplitude(x.data() + start, len, (b + static_cast<double>(offset)) * step);
        }
        ++used;
    }

    double rms = 0.0;
    // used is 0 only when the span is under 16 samples; the level then stays 0 too, and no
    // division by 0 happens.
    if (used > 0) {
        for (int32_t b = 1; b <= band_count; ++b) amp[b] /= used;
        double mean = 0.0;
        for (double v : x) mean += v;
        mean /= span;
        for (double v : x) rms += (v - mean) * (v - mean);
        rms = std::sqrt(rms / span);
    }

    double sum = 0.0, weighted = 0.0;
    int32_t peak = 0;
    for (int32_t b = 1; b <= band_count; ++b) {
        sum += amp[b];
        weighted += b * amp[b];
        // Of equally strong bands the lowest number wins, and peak stays 0 when no band is above
        // 0.
        if (amp[b] > 0.0 && (peak == 0 || amp[b] > amp[peak])) peak = b;
    }
    double share = 0.0, centroid = 0.0, tonality = 0.0;
    // A positive sum means that some band is above 0, so peak is a real band and the divisions are
    // defined.
    if (sum > 0.0) {
        share = 100.0 * amp[peak] / sum;
        centroid = weighted / sum;
        tonality = tonality_db(amp, band_count, sum);
    }

    results[0] = peak;
    results[1] = share;
    results[2] = rms;
    results[3] = tonality;
    results[4] = centroid;
    for (int32_t i = 0; i < SPECTRUM_BAND_VALUES; ++i) bands[i] = amp[i];
    return 0;
}
