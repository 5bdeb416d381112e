/* The spectrum library: a 16-band pitch spectrum of one talk segment, with five summary
 * results. Plain C export, bound by name ("spectrum" in libspectrum.so) at first call.
 *
 * int32_t spectrum(double window, double degree_factor, const int32_t* params,
 *                  const int32_t* samples, int32_t extra, double* results, double* bands);
 *
 *   window         window length W in samples (rounded to a whole number, 16..6001)
 *   degree_factor  radians per degree; the phase step per band unit is (2 pi / 16) times it,
 *                  so band b probes (b + offset) * (2 pi / 16) * degree_factor radians per
 *                  sample. With pi / 180 and offset 9 that is about 120 Hz .. 301 Hz at
 *                  11025 samples per second, about 12.03 Hz apart.
 *   params         six 32-bit values: [0] sample count, [1] band count (1..64), [2] band
 *                  offset, [3] window count (at least 1), [4] and [5] unused
 *   samples        the sample block, 6001 values centred on 0. Only the first
 *                  min(count, 6001) are read, whatever the count says.
 *   extra          unused, reserved
 *   results        five doubles, written:
 *                  [0] number of the strongest band (1..band count), 0 when every band is 0
 *                  [1] concentration: the strongest band's share of the band sum, in percent
 *                      (0..100). 100 / band count when every band is alike (6.25 of 16);
 *                      where one pitch holds the window it rises to 30..50, as far as the
 *                      window's own spread over the neighbouring bands allows.
 *                  [2] RMS level of the analysed samples (after removing their mean)
 *                  [3] tonality: how far the geometric mean of the bands lies below their
 *                      arithmetic mean, in decibels, 0..10 (held at 10). 0 when every band is
 *                      alike, as for noise or a whisper; small when the voice slides through
 *                      the bands within the window; 10 for a steady pitch line that leaves the
 *                      other bands near empty. It reads the shape of the spectrum, not its
 *                      level. Recorded telephone speech reaches over most of 0..10; how many
 *                      of a call's segments lie above a given value depends on the voice and
 *                      the call (steadier voices more, breathy or gliding ones fewer), so no
 *                      share holds from one call to the next.
 *                  [4] centroid: share-weighted mean band number, 0 when every band is 0.
 *                      (band count + 1) / 2 for alike bands (8.5 of 16); above that where the
 *                      voice's energy leans to the upper bands, that is a higher pitch.
 *   bands          65 doubles: [1..band count] the band amplitudes (amplitude of a sine at
 *                  the band's frequency, averaged over the windows); [0] and the elements
 *                  past the band count are set to 0
 *
 * The analysed span is the first min(count, W * window count) samples, cut into windows of
 * W samples (a shorter last one is kept when it has at least 16 samples), each weighted
 * with a Hann window after removing its mean. Fewer than 16 samples (a count of 0, say)
 * give zero bands and zero results.
 *
 * Returns 0 when done, -1 for bad arguments (a null pointer, a band count outside 1..64, a
 * window outside 16..6001, a window count below 1, a degree factor that is not a positive
 * number); on -1 nothing is written.
 */
#ifndef TAVRIX_SPECTRUM_H
#define TAVRIX_SPECTRUM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SPECTRUM_SAMPLE_BLOCK 6001
#define SPECTRUM_BAND_VALUES 65
#define SPECTRUM_RESULTS 5

__attribute__((visibility("default"))) int32_t spectrum(double window, double degree_factor, const int32_t* params,
                                                        const int32_t* samples, int32_t extra, double* results,
                                                        double* bands);

#ifdef __cplusplus
}
#endif

#endif
