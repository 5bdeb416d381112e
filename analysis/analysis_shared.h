// Process-wide data that the analysis routines share: the sample buffer, the outside
// spectrum's band outputs and the four shared scan variables. Unguarded: everything runs on
// the one UI thread, and one segment's use ends before the next segment's begins.
#pragma once

#include <array>
#include <cstdint>

#include "platform/basic/variant.h"

namespace analysis {

struct AnalysisShared {
    static constexpr int32_t kSampleBufUpper = 30000;
    static constexpr int32_t kSpecOutUpper = 64;

    // Samples of the current segment centred on 0; nothing clears it between segments.
    std::array<int16_t, kSampleBufUpper + 1> SampleBuf{};
    std::array<double, kSpecOutUpper + 1> SpecOut{};  // band values of the outside spectrum
    double SpecExtra = 0;                             // its result 4

    platform::basic::Variant ScanStatus;      // status text of the last scan
    platform::basic::Variant ScanWindow;      // window or segment length of the scan in progress
    platform::basic::Variant SpecDegRad;      // degree factor handed to the outside spectrum
    platform::basic::Variant SpecBandOffset;  // band offset of the spectrum

    void reset() { *this = AnalysisShared{}; }
};

AnalysisShared& shared();

}  // namespace analysis
