/*
 * Turns a segment of samples into one decision code per layer. Process and Process8 gate the
 * segment into the shared SampleBuf and keep its length in gated_count_; scan_layers then counts
 * over those samples at three thorn levels and hands the figures to AnalyzeLayer. That method
 * first collects calibration figures, then scores later ones against a moving baseline in cal_ and
 * shows the result on the panel. scan_tj_D reads what the last gate left, so a gate has to come
 * first.
 */
#include "analysis/vorn_tech.h"

#include <cstdlib>
#include <limits>
#include <span>

#include "analysis/analysis_shared.h"
#include "analysis/thorns_jumps.h"
#include "libs/qv_aglobal/qv_aglobal_binding.h"
#include "programstate/main_state.h"
#include "platform/component/bound_function.h"
#include "platform/basic/error.h"
#include "platform/basic/rounding.h"

namespace analysis {

namespace pb = platform::basic;
using pb::Variant;

namespace {

// A sample of 143 lies 15 from the centre of 128: too low to open the gate, which takes more than
// 15, yet not quiet either, as quiet means less than 15.
constexpr int32_t kGateLevel = 15;
constexpr int32_t kQuietToClose = 100;  // the gate closes on the 101st quiet sample in a row
// Slots 0 to 5 hold these samples and slot 6 the baseline, so a larger number would write over the
// baseline.
constexpr int kCalibrationSamples = 6;

struct LayerSpec {
    int16_t thorn_level;
};
// The position is the layer number. scan_layers fills exactly three outputs from this table, so
// its size and that loop change together.
constexpr std::array<LayerSpec, 3> kLayerSpecs{{{5}, {8}, {11}}};

// Element i of a segment array, as a number; 9 for an element the array lacks.
class SegmentReader {
public:
    explicit SegmentReader(const Variant& data) {
        if (!data.is_array()) pb::raise(pb::err::TypeMismatch);
        arr_ = &data.as_array();
        if (arr_->dimensions() != 1) pb::raise(pb::err::SubscriptOutOfRange);
        lower_ = arr_->lbound();
        if (arr_->element_type() == pb::VarType::Byte) bytes_ = &arr_->byte_data();
    }
    int32_t operator()(int32_t i) const {
        if (bytes_ != nullptr) {
            const int64_t at = static_cast<int64_t>(i) - lower_;
            if (at < 0 || at >= static_cast<int64_t>(bytes_->size())) pb::raise(pb::err::SubscriptOutOfRange);
            return (*bytes_)[static_cast<size_t>(at)];
        }
        return pb::clng(arr_->get({i}));
    }

private:
    const pb::VariantArray* arr_ = nullptr;
    const std::vector<uint8_t>* bytes_ = nullptr;
    int32_t lower_ = 0;
};

}  // namespace

namespace {
// Channel runs fastest, then slot, param and layer: layer 1, param 2, slot 3, channel 1 gives ((1
// * 7 + 2) * 9 + 3) * 2 + 1 = 169.
size_t cell_index(int layer, int param, int slot, int ch) {
    return static_cast<size_t>(((layer * VornTech::kParams + param) * VornTech::kSlots + slot) * VornTech::kChannels + ch);
}
}  // namespace

double& VornTech::cell(int layer, int param, int slot, int ch) { return cal_[cell_index(layer, param, slot, ch)]; }

double VornTech::CalTable(int layer, int param, int slot, int ch) const {
    // Each index is checked by itself, as a wrong one can still land inside the table: channel 2
    // of slot 0 would read channel 0 of slot 1.
    if (layer < 0 || layer >= kLayers || param < 0 || param >= kParams || slot < 0 || slot >= kSlots || ch < 0 ||
        ch >= kChannels) {
        pb::raise(pb::err::SubscriptOutOfRange);
    }
    return cal_[cell_index(layer, param, slot, ch)];
}

void VornTech::set_CalTable(int layer, int param, int slot, int ch, double value) {
    (void)CalTable(layer, param, slot, ch);  // bounds
    cell(layer, param, slot, ch) = value;
}

namespace {
// Gates elements 1..count of a segment into SampleBuf; returns the number stored. A full
// buffer ends the gate: what is stored so far is scanned.
template <class Sample>
int32_t gate_segment(int32_t count, const Sample& sample) {
    auto& buf = shared().SampleBuf;
    int32_t k = 0;
    int32_t q = 0;
    // The gate opens above kGateLevel and closes on the 101st quiet sample in a row; each
    // state runs in its own loop. A full buffer ends the gate.
    int32_t i = 1;
    while (i <= count) {
        for (; i <= count; ++i) {
            const int32_t d = sample(i) - 128;
            if (std::abs(d) <= kGateLevel) continue;
            // k is one past the last index here, so a full buffer returns kSampleBufUpper + 1.
            if (k > AnalysisShared::kSampleBufUpper) return k;
            buf[static_cast<size_t>(k++)] = pb::narrow16(d);
            // The break skips the loop's own step; without this one the opening sample would be
            // stored twice.
            ++i;
            break;
        }
        for (; i <= count; ++i) {
            const int32_t d = sample(i) - 128;
            if (k > AnalysisShared::kSampleBufUpper) return k;
            buf[static_cast<size_t>(k++)] = pb::narrow16(d);
            // Quiet samples are stored as well, the 101 that close the gate included. One sample
            // of 15 or more from the centre starts the count again.
            q = std::abs(d) < kGateLevel ? q + 1 : 0;
            if (q > kQuietToClose) {
                q = 0;
                ++i;
                break;
            }
        }
    }
    return k;
}
}  // namespace

Variant VornTech::Process(Variant& BufSize, Variant& BufData, Variant& /*MaxVolume*/, Variant& MSGx1, Variant& MSGx2,
                          Variant& MSGx3, Variant& /*MSGx4*/, Variant& LeftRight) {
    const int32_t count = pb::clng(BufSize);
    // Without samples the array is not looked at, so any BufData passes, and the layers are still
    // called with a count of zero.
    gated_count_ = count > 0 ? gate_segment(count, SegmentReader(BufData)) : 0;
    scan_layers(MSGx1, MSGx2, MSGx3, pb::clng(LeftRight));
    return {};
}

void VornTech::Process8(int32_t BufSize, std::span<const uint8_t> BufData, Variant& MSGx1, Variant& MSGx2,
                        Variant& MSGx3, int32_t LeftRight) {
    // Samples run from element 1 to BufSize, so 8000 of them need 8001 bytes. With that many
    // there, no element needs a check of its own.
    if (BufSize > 0 && static_cast<size_t>(BufSize) < BufData.size()) {
        gated_count_ = gate_segment(BufSize, [&](int32_t i) { return static_cast<int32_t>(BufData[static_cast<size_t>(i)]); });
    } else if (BufSize > 0) {
        gated_count_ = gate_segment(BufSize, [&](int32_t i) {
            if (static_cast<size_t>(i) >= BufData.size()) pb::raise(pb::err::SubscriptOutOfRange);
            return static_cast<int32_t>(BufData[static_cast<size_t>(i)]);
        });
    } else {
        gated_count_ = 0;
    }
    scan_layers(MSGx1, MSGx2, MSGx3, LeftRight);
}

void VornTech::scan_layers(Variant& MSGx1, Variant& MSGx2, Variant& MSGx3, int32_t channel) {
    auto& buf = shared().SampleBuf;
    // The three layers differ only in their thorn level: one walk counts for all of them.
    struct Layer {
        int16_t spt = 0, spj = 0, jq = 0, lj = 0;
        float avj = 0, sos = 0;
    };
    std::array<Layer, kLayerSpecs.size()> layers{};
    // A refused count leaves every figure at zero, and AnalyzeLayer is still called: during
    // calibration the zeros are stored as a sample, afterwards they give no score.
    if (admit_scan_count(gated_count_)) {
        std::array<int32_t, kLayerSpecs.size()> levels{};
        for (size_t l = 0; l < levels.size(); ++l) levels[l] = kLayerSpecs[l].thorn_level;
        const auto walk = walk_thorns_and_jumps(std::span<const int16_t>(buf), gated_count_, levels, 2, 50);
        for (size_t l = 0; l < layers.size(); ++l) {
            const auto r = thorns_jumps_results(walk, static_cast<int>(l), gated_count_, 2, 50);
            layers[l] = {r.spt, r.spj, r.jq, r.lj, static_cast<float>(r.avj), static_cast<float>(r.sos)};
        }
    }
    Variant* outputs[3] = {&MSGx1, &MSGx2, &MSGx3};
    for (int layer = 0; layer < 3; ++layer) {
        const Layer& r = layers[static_cast<size_t>(layer)];
        AnalyzeLayer(layer, r.spt, r.spj, r.jq, r.avj, r.sos, r.lj, channel, *outputs[layer]);
    }
}

void VornTech::scan_tj_D(int16_t T_Vorn, int16_t& spt, int16_t& spj, int16_t& jq, float& AVJ, float& sos,
                         int16_t& lj) {
    spt = spj = jq = lj = 0;
    AVJ = sos = 0;
    auto& sh = shared();
    if (!admit_scan_count(gated_count_)) return;
    const int32_t n = gated_count_;
    const auto r = scan_thorns_and_jumps(std::span<const int16_t>(sh.SampleBuf), n, T_Vorn, 2, 50);
    sos = static_cast<float>(r.sos);
    spt = r.spt;
    spj = r.spj;
    lj = r.lj;
    jq = r.jq;
    AVJ = static_cast<float>(r.avj);
}

void VornTech::RESTEVORN() {
    cal_count_.fill(0);
    cal_.fill(0.0);
}

void VornTech::AnalyzeLayer(int32_t Layer, double spt, double spj, double jq, double avg, double sos, double lj,
                            int32_t LeftRight, Variant& MsgX) {
    // Layers have table rows 0..6 but result labels 0..3 only.
    if (Layer < 0 || Layer > panel_.Label2.UBound() || LeftRight < 0 || LeftRight >= kChannels) {
        pb::raise(pb::err::SubscriptOutOfRange);
    }
    const int l = Layer;
    const int ch = LeftRight;
    auto& caption = panel_.Label2(static_cast<int16_t>(l)).Caption;
    const double args[6] = {spt, spj, jq, avg, sos, lj};
    // One count serves the whole channel: a call for any layer moves it on.
    int32_t& count = cal_count_[static_cast<size_t>(ch)];

    // The first call on a channel, or the first after RESTEVORN, clears that channel in all seven
    // layers; the other channel keeps its table.
    if (count == 0) {
        for (int a = 0; a < kLayers; ++a)
            for (int p = 0; p < kParams; ++p)
                for (int s = 0; s < kSlots; ++s) cell(a, p, s, ch) = 0.0;
    }
    if (count < kCalibrationSamples) {
        for (int p = 0; p < 6; ++p) cell(l, p, count, ch) = args[p];
        MsgX = int16_t{-1};
        caption = "Calibrating... ";
    }
    if (count == std::numeric_limits<int32_t>::max()) pb::raise(pb::err::Overflow);
    ++count;

    if (count == kCalibrationSamples) {
        // Figures adding up to 23 give a baseline of 3, but 3.83 for SOS.
        for (int p = 0; p < 6; ++p) {
            double sum = 0.0;
            for (int s = 0; s < kCalibrationSamples; ++s) sum += cell(l, p, s, ch);
            // SOS keeps its fraction; the others are summed, rounded, then divided in whole numbers.
            cell(l, p, kBaselineSlot, ch) = p == 4 ? sum / 6.0 : static_cast<double>(pb::int_div(sum, 6.0));
        }
        MsgX = int16_t{-2};
        caption = "Calibration DONE! ";
    }

    // The call that brings the count to six stops here too. A zero figure leaves MsgX, caption and
    // baseline alone, and never reaches the divisions by spt and spj below.
    if (!(count > kCalibrationSamples && spt > 0 && spj > 0 && jq > 0)) return;

    // This reads the table as it stands, so it gives the old baseline until the last loop moves
    // it: 80 with a new figure of 88 becomes 81.
    auto base = [&](int p) { return cell(l, p, kBaselineSlot, ch); };
    auto pct = [&](int p) -> double& { return cell(l, p, kPercentSlot, ch); };
    // A zero baseline leaves that percentage as it was.
    pct(0) = 100.0 + 100.0 * (base(0) / spt - 1.0) / 4.1;
    // SPT and SPJ rise as the figure falls below its baseline, JQ as it climbs above: a baseline
    // of 127 with spj 100 gives 110, and so does a baseline of 100 with jq 116.
    pct(1) = 100.0 + 100.0 * (base(1) / spj - 1.0) / 2.7;
    if (base(2) != 0.0) pct(2) = 100.0 + 100.0 * (jq / base(2) - 1.0) / 1.6;
    if (base(3) != 0.0) pct(3) = 100.0 * avg / base(3);
    if (base(4) != 0.0) pct(4) = 100.0 * sos / base(4);
    if (base(5) != 0.0) pct(5) = 100.0 * lj / base(5);
    // Only SPT, SPJ and JQ are held to 50..300; SOS goes to its rules unbounded.
    for (int p = 0; p < 3; ++p)
        if (pct(p) > 300.0) pct(p) = 300.0;
    for (int p = 0; p < 3; ++p)
        if (pct(p) < 50.0) pct(p) = 50.0;

    const double SPT = pct(0), SPJ = pct(1), JQ = pct(2), SOS = pct(4);
    const auto& t = programstate::state().thresholds;
    // Widened first, so a T_High near the 32-bit minimum cannot overflow; when the difference
    // would not fit, the Extreme SOS rule does not hold.
    const int64_t high_less_30 = static_cast<int64_t>(t.T_High) - 30;  // 32-bit in the rule
    const bool high_less_30_fits = high_less_30 >= std::numeric_limits<int32_t>::min();

    // The Vorn panel's own table: it names the layer's result on the panel (Label2) only. The
    // segment's decision and caption come from the segment scorer and the message table.
    int16_t code = 1;
    const char* label = "Truth";
    // A later rule that holds replaces an earlier one, so the order is the ranking: with SPT above
    // T_High and JQ above T_Confuse, code 6 replaces code 5.
    auto rule = [&](bool holds, int16_t c, const char* text) {
        if (holds) {
            code = c;
            label = text;
        }
    };
    rule(SPT > t.T_Excite, 2, "Excitement");
    rule(SPJ > t.T_Confuse, 3, "Confusion");
    rule(SOS > t.T_Excite, 4, "High SOS");
    rule(JQ > t.T_Confuse, 5, "Stress");
    rule(SPT > t.T_High, 6, "High Excitement");
    rule(SPJ > t.T_High, 7, "High Confusion");
    rule(high_less_30_fits && SOS > static_cast<double>(high_less_30), 8, "Extreme SOS");
    rule(JQ > t.T_High, 9, "High Stress");
    rule(SPT > t.T_Extreme, 11, "Extreme Excitement");
    rule(SPJ > t.T_Extreme, 12, "Extreme Confusion");
    rule(JQ > t.T_Extreme, 13, "Extreme Stress");
    double L = (4.0 * JQ + 2.0 * SPT + 3.0 * SPJ) / 9.0;
    if (L < 50.0) L = 50.0;
    if (L > 300.0) L = 300.0;
    rule(L > t.T_Inacc, 14, "Inaccuracy");
    rule(L > t.T_False, 15, "False Statement!");
    // Being last, this overrules all the others: SPT, SPJ and JQ at 60 give L = 60 and code 16
    // even with a high SOS.
    rule(L < 65.0, 16, "Out Smart!");

    caption = label;
    MsgX = code;

    // Scored against the baseline from before this segment; then moved an eighth toward it.
    for (int p = 0; p < 6; ++p) cell(l, p, kBaselineSlot, ch) = (7.0 * base(p) + args[p]) / 8.0;
}

Variant VornTech::VC_Process(Variant& BufSize, Variant& BufData, Variant& /*MaxVolume*/, Variant& MSGx1,
                             Variant& MSGx2, Variant& MSGx3, Variant& MSGx4, Variant& LeftRight) {
    // The library form of the scan, bound by name like the program's other libraries.
    namespace lib = libs::qv_aglobal::bound;

    const int32_t count = pb::clng(BufSize);
    if (!BufData.is_array() || BufData.as_array().element_type() != pb::VarType::Byte) pb::raise(pb::err::TypeMismatch);
    const auto& arr = BufData.as_array();
    const auto& bytes = arr.byte_data();
    // The lower bound decides where element 1 lies: at byte 1 with a bound of 0, at byte 0 with a
    // bound of 1.
    const int64_t first = 1 - static_cast<int64_t>(arr.lbound());  // element 1
    if (count > 0 && (first < 0 || first + count > static_cast<int64_t>(bytes.size()))) {
        pb::raise(pb::err::SubscriptOutOfRange);
    }
    const uint8_t* data = count > 0 ? bytes.data() + first : nullptr;
    const int32_t channel = pb::clng(LeftRight);

    constexpr double kThorns[4] = {5, 7, 9, 11};
    Variant* outputs[4] = {&MSGx1, &MSGx2, &MSGx3, &MSGx4};
    for (int layer = 0; layer < 4; ++layer) {
        lib::set_vorn(kThorns[layer]);
        double spt = 0, spj = 0, jq = 0, avj = 0, sos = 0, lj = 0;
        double hist[100] = {};
        lib::cvb_scan_tj(data, count, 0, &spt, &spj, &jq, &avj, &sos, &lj, hist);
        AnalyzeLayer(layer, spt, spj, jq, avj, sos, lj, channel, *outputs[layer]);
    }
    lib::set_vorn(3);
    return {};
}

}  // namespace analysis
