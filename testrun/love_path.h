// The LOVE path of the segment handler: the segment's samples go into the shared sample
// buffer, the outside spectrum gives sixteen bands, and their shares drive the graphs, the
// band picture on PIC_WAVE, the read-out, the love level with its run, messages and verdict,
// the actor and the love lamps of Flash1, and the three LOVE bars.
// A segment the spectrum cannot take (the library or function missing, its arguments
// refused) or whose bands sum to 0 is skipped: nothing is counted, the level and the
// animation stay. The first such failure of a test is told on the caption strip.
#pragma once

#include <memory>

#include "analysis/run_spectrum.h"
#include "mainform/main_form.h"
#include "platform/basic/variant.h"
#include "testrun/segment_display.h"

namespace testrun {

class LovePath {
public:
    // With no function, the spectrum library is bound by name at the first segment.
    explicit LovePath(mainform::MainForm& main, analysis::SpectrumFunction* spectrum = nullptr);

    void run(Segment& s);

    // Results 1 and 3 of the last spectrum; they stay from segment to segment.
    const platform::basic::Variant& SpecRes1() const { return spec_res1_; }
    const platform::basic::Variant& SpecRes3() const { return spec_res3_; }

private:
    bool spectrum(const Segment& s);
    void tell_spectrum_unavailable(const std::string& why);
    void band_picture(const double* share, double middle);

    mainform::MainForm& main_;
    analysis::SpectrumFunction* spectrum_;
    platform::basic::Variant spec_res1_;
    platform::basic::Variant spec_res3_;
};

// Copies samples 1..DataLeng of the segment (bytes, 128 = zero) into SampleBuf from
// element 0 on; beyond the buffer's last element or the segment's bytes nothing is copied.
void copy_love_samples(const std::vector<uint8_t>& data, int32_t DataLeng);

// Plugs a LOVE path over the main window's controls into the segment display.
void install_love_path(SegmentDisplay& display, mainform::MainForm& main,
                       analysis::SpectrumFunction* spectrum = nullptr);

}  // namespace testrun
