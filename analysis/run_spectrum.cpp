/*
 * Hands a segment's samples and seven arguments to an outside spectrum function and spreads its
 * answers over the caller's variables and the shared data. The RunSpectrum overloads differ only
 * in where the function comes from: the process-wide binding, a given binding or a plain pointer.
 * The arguments are converted first, then the pointer is looked up if a binding supplies it, and
 * only then is the call made, so an error on the way leaves earlier results standing. SampleBuf
 * has to be filled beforehand.
 */
#include "analysis/run_spectrum.h"

#include <algorithm>
#include <array>

#include "analysis/analysis_shared.h"

namespace analysis {

namespace pb = platform::basic;
using pb::Variant;

namespace {

// Built on first use and kept for the rest of the process, so later calls share one binding.
const platform::component::BoundFunction<SpectrumFunction>& spectrum_binding() {
    static const platform::component::BoundFunction<SpectrumFunction> binding("spectrum", "spectrum");
    return binding;
}

struct Prepared {
    std::array<int32_t, 6> params{};
    double window = 0;
    double degree_factor = 0;
    int32_t further = 0;
};

// Every conversion happens before the call, so a bad argument stores nothing.
Prepared prepare(Variant& count, Variant& window, Variant& degree_factor, Variant& bands, Variant& band_offset,
                 Variant& windows, Variant& further) {
    // Only params[0..3] are filled; elements 4 and 5 go over as 0. The conversions run in argument
    // order, so of two bad arguments the earlier one raises.
    Prepared p;
    p.params[0] = pb::clng(count);
    p.window = pb::cdbl(window);
    p.degree_factor = pb::cdbl(degree_factor);
    p.params[1] = pb::clng(bands);
    p.params[2] = pb::clng(band_offset);
    p.params[3] = pb::clng(windows);
    p.further = pb::clng(further);
    return p;
}

int32_t call(SpectrumFunction* function, Prepared& p, Variant& result0, Variant& result1, Variant& result2,
             Variant& result3) {
    auto& sh = shared();
    // The count goes over as the caller gave it (the segment's length). The samples always
    // go over as SampleBuf(0..5000) stands: past a short segment the outside function sees
    // what earlier segments left there, and its band values depend on that.
    std::array<int32_t, kSpectrumSampleBlock> block{};
    // Widens the 16-bit samples to 32 bits; elements 5001..6000 keep the 0 they were initialised
    // with.
    std::copy(sh.SampleBuf.begin(), sh.SampleBuf.begin() + kSpectrumSamples, block.begin());
    // These start at 0 on each call, whereas SpecOut is written in place: a band the function does
    // not write keeps its value from before.
    std::array<double, 5> results{};
    const int32_t rc = function(p.window, p.degree_factor, p.params.data(), block.data(), p.further, results.data(),
                                sh.SpecOut.data());
    result1 = results[1];
    result2 = results[2];
    result3 = results[3];
    result0 = results[0];
    sh.SpecExtra = results[4];
    return rc;
}

}  // namespace

int32_t RunSpectrum(SpectrumFunction* function, Variant& count, Variant& window, Variant& degree_factor,
                    Variant& bands, Variant& band_offset, Variant& windows, Variant& further, Variant& result0,
                    Variant& result1, Variant& result2, Variant& result3) {
    Prepared p = prepare(count, window, degree_factor, bands, band_offset, windows, further);
    return call(function, p, result0, result1, result2, result3);
}

int32_t RunSpectrum(const platform::component::BoundFunction<SpectrumFunction>& binding, Variant& count,
                    Variant& window, Variant& degree_factor, Variant& bands, Variant& band_offset, Variant& windows,
                    Variant& further, Variant& result0, Variant& result1, Variant& result2, Variant& result3) {
    Prepared p = prepare(count, window, degree_factor, bands, band_offset, windows, further);
    // Looked up after the conversions, so a bad argument is reported ahead of a missing library.
    SpectrumFunction* function = binding.pointer();  // 53 or 453 here, before anything is stored
    return call(function, p, result0, result1, result2, result3);
}

int32_t RunSpectrum(Variant& count, Variant& window, Variant& degree_factor, Variant& bands, Variant& band_offset,
                    Variant& windows, Variant& further, Variant& result0, Variant& result1, Variant& result2,
                    Variant& result3) {
    return RunSpectrum(spectrum_binding(), count, window, degree_factor, bands, band_offset, windows, further, result0,
                       result1, result2, result3);
}

}  // namespace analysis
