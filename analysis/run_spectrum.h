// RunSpectrum binds the outside spectrum function (libspectrum, "spectrum") at its first
// call and calls it on the first 5001 samples of SampleBuf.
#pragma once

#include <cstdint>

#include "platform/basic/variant.h"
#include "platform/component/bound_function.h"

namespace analysis {

// The outside function: window, degree factor, parameter block (6), sample block (6001),
// a further value, result block (5), band values (65).
using SpectrumFunction = int32_t(double, double, const int32_t*, const int32_t*, int32_t, double*, double*);

inline constexpr int32_t kSpectrumSamples = 5001;      // SampleBuf(0..5000) go over
inline constexpr int32_t kSpectrumSampleBlock = 6001;  // the block the function may read

// Arguments: 1 sample count, 2 window, 3 degree factor, 4 band count, 5 band offset,
// 6 window count, 7 further value, 8..11 receive results 0..3. Result 4 goes to SpecExtra
// and the band values to SpecOut. Returns the function's result. A missing library (53) or
// function (453), or an argument that cannot be converted, raises before anything is stored.
// The count is handed over as given; the block holds SampleBuf(0..5000) as it stands
// (after a short segment, older samples follow its own) and is zero past them.
int32_t RunSpectrum(platform::basic::Variant& count, platform::basic::Variant& window,
                    platform::basic::Variant& degree_factor, platform::basic::Variant& bands,
                    platform::basic::Variant& band_offset, platform::basic::Variant& windows,
                    platform::basic::Variant& further, platform::basic::Variant& result0,
                    platform::basic::Variant& result1, platform::basic::Variant& result2,
                    platform::basic::Variant& result3);

// The same through a given binding, or a given function (tests).
int32_t RunSpectrum(const platform::component::BoundFunction<SpectrumFunction>& binding,
                    platform::basic::Variant& count, platform::basic::Variant& window,
                    platform::basic::Variant& degree_factor, platform::basic::Variant& bands,
                    platform::basic::Variant& band_offset, platform::basic::Variant& windows,
                    platform::basic::Variant& further, platform::basic::Variant& result0,
                    platform::basic::Variant& result1, platform::basic::Variant& result2,
                    platform::basic::Variant& result3);
int32_t RunSpectrum(SpectrumFunction* function, platform::basic::Variant& count, platform::basic::Variant& window,
                    platform::basic::Variant& degree_factor, platform::basic::Variant& bands,
                    platform::basic::Variant& band_offset, platform::basic::Variant& windows,
                    platform::basic::Variant& further, platform::basic::Variant& result0,
                    platform::basic::Variant& result1, platform::basic::Variant& result2,
                    platform::basic::Variant& result3);

}  // namespace analysis
