// VornTech: the layered analysis. Process gates a segment into the shared sample buffer,
// scans it at three thorn thresholds and lets each layer calibrate and label itself per
// channel (AnalyzeLayer), returning one decision code per layer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "analysis/vorn_panel.h"
#include "platform/basic/variant.h"

namespace analysis {

class VornTech {
public:
    static constexpr int kLayers = 7;      // table rows; layers 0..2 are used
    static constexpr int kParams = 7;      // SPT, SPJ, JQ, AVJ, SOS, LJ, (unused)
    static constexpr int kSlots = 9;       // 0..5 samples, 6 baseline, 7 last percentages
    static constexpr int kChannels = 2;
    static constexpr int kBaselineSlot = 6;
    static constexpr int kPercentSlot = 7;

    // BufData: an array of samples centred on 128 (bytes, or 16-bit values); elements
    // 1..BufSize are read. MaxVolume is not read and MSGx4 not written.
    platform::basic::Variant Process(platform::basic::Variant& BufSize, platform::basic::Variant& BufData,
                                     platform::basic::Variant& MaxVolume, platform::basic::Variant& MSGx1,
                                     platform::basic::Variant& MSGx2, platform::basic::Variant& MSGx3,
                                     platform::basic::Variant& MSGx4, platform::basic::Variant& LeftRight);

    // The same for the segment intake, on the line monitor's bytes as they are: BufData[i] is
    // element i (element 0 is not read); raises 9 at the first element it lacks.
    void Process8(int32_t BufSize, std::span<const uint8_t> BufData, platform::basic::Variant& MSGx1,
                  platform::basic::Variant& MSGx2, platform::basic::Variant& MSGx3, int32_t LeftRight);

    // Thorns-and-jumps scan of the first GatedCount samples of SampleBuf, unsmoothed.
    void scan_tj_D(int16_t T_Vorn, int16_t& spt, int16_t& spj, int16_t& jq, float& AVJ, float& sos, int16_t& lj);

    // The same four layers through the qv_aglobal library; nothing calls it.
    platform::basic::Variant VC_Process(platform::basic::Variant& BufSize, platform::basic::Variant& BufData,
                                        platform::basic::Variant& MaxVolume, platform::basic::Variant& MSGx1,
                                        platform::basic::Variant& MSGx2, platform::basic::Variant& MSGx3,
                                        platform::basic::Variant& MSGx4, platform::basic::Variant& LeftRight);

    // Clears the calibration of both channels.
    void RESTEVORN();

    // Calibration and label of one layer (0..3) on one channel (0..1); raises 9 otherwise.
    // MsgX: -1 calibrating, -2 calibration done, 1..16 scored; untouched when neither.
    void AnalyzeLayer(int32_t Layer, double spt, double spj, double jq, double avg, double sos, double lj,
                      int32_t LeftRight, platform::basic::Variant& MsgX);

    int32_t GatedCount() const { return gated_count_; }
    int32_t CalCount(int ch) const { return cal_count_.at(static_cast<size_t>(ch)); }
    double CalTable(int layer, int param, int slot, int ch) const;
    // Sets one cell (for tools and tests that start from a known calibration).
    void set_CalTable(int layer, int param, int slot, int ch, double value);

    VornPanel& panel() { return panel_; }
    const VornPanel& panel() const { return panel_; }

private:
    double& cell(int layer, int param, int slot, int ch);
    // The three layer scans of the gated samples, each handed to AnalyzeLayer.
    void scan_layers(platform::basic::Variant& MSGx1, platform::basic::Variant& MSGx2,
                     platform::basic::Variant& MSGx3, int32_t channel);

    int32_t gated_count_ = 0;
    std::array<double, kLayers * kParams * kSlots * kChannels> cal_{};
    std::array<int32_t, kChannels> cal_count_{};
    VornPanel panel_;
};

}  // namespace analysis
