// ScanBuffer: the scan component. Process gates voice out of one talk segment, runs the
// thorns-and-jumps scan on it, optionally the pitch-band spectrum, and hands back the result
// vector. It keeps a small developer panel up to date.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/scan_panel.h"
#include "platform/basic/variant.h"

namespace analysis {

class ScanBuffer {
public:
    static constexpr int32_t kResultUpper = 20;  // OutRes is 0..20

    ScanBuffer();

    // InBuffData elements 1..InBufSize are read (element 0 is ignored). Raises 11 for
    // InMaxVolume 0, 9 for a missing element, 6 for a rescaled sample beyond 16 bits.
    platform::basic::Variant Process(int32_t& InBufSize, std::span<const int16_t> InBuffData, int32_t& InMaxVolume,
                                     std::vector<float>& OutRes, std::string& OutSpec, std::string& OutCog);

    // The same on 8-bit samples centred on 128, as the line monitor delivers them: element i
    // is InBuffData[i] - 128.
    platform::basic::Variant Process8(int32_t& InBufSize, std::span<const uint8_t> InBuffData, int32_t& InMaxVolume,
                                      std::vector<float>& OutRes, std::string& OutSpec, std::string& OutCog);

    // Pitch-band spectrum of the gated samples as the scan left them. SubCog, SubEmo and
    // Anticip are added to; the rest is overwritten once there are enough samples.
    void calc_spectrum_N(float& NFmainAMP, double& NFmainAmpVal, float& FCEN, int16_t& FX, float& FQ,
                         int16_t& FFlic, std::string& FreqS, float& SubCog, float& SubEmo, float& Anticip);

    // Thorns-and-jumps scan of the gated samples. Smooths WorkBuf in place. With 250 samples
    // or fewer it writes no result and only sets ScanStatus.
    void scan_tj_N(int16_t& spt, int16_t& spj, int16_t& jq, float& AVJ, float& sos, int16_t& lj,
                   std::string& CogString);

    // True checks "Scan Spectrum", anything else unchecks it.
    void Get_Spectrum(bool AnalyzeSpec);

    ScanPanel& panel() { return panel_; }
    const ScanPanel& panel() const { return panel_; }

    // The gated samples (WorkBuf) and their count, as the last step left them.
    const std::vector<int16_t>& WorkBuf() const { return work_; }
    int32_t SampleCount() const { return sample_count_; }
    // Puts samples straight into WorkBuf (with one trailing 0 slot), bypassing the gate.
    void load_work_buffer(std::vector<int16_t> samples);

private:
    // The sample count, bounded by what WorkBuf holds.
    int32_t held_count() const;
    // Process on elements 1..InBufSize as sample(i) gives them (centred 8-bit ones, -128..127,
    // when eight_bit).
    template <bool eight_bit, class Sample>
    void process(int32_t& InBufSize, int32_t& InMaxVolume, std::vector<float>& OutRes, std::string& OutSpec,
                 std::string& OutCog, const Sample& sample);

    std::vector<int16_t> work_;
    int32_t sample_count_ = 0;
    int32_t ScaleTop_ = 0;
    int32_t GateLevel_ = 0;
    int32_t MinJump_ = 0;
    int32_t MaxJump_ = 0;
    int16_t ThornLevel_ = 0;
    ScanPanel panel_;
};

}  // namespace analysis
