/*
 * Rescales a talk segment, keeps the stretches that a level gate lets through and measures them.
 * Both Process variants feed one template, which fills work_ and sample_count_, runs scan_tj_N and
 * then, if the second check box is set, calc_spectrum_N. That order matters: the scan smooths
 * work_ in place, and the spectrum reads the smoothed samples. Status text and band offset live in
 * the shared data, so an offset chosen by one spectrum call carries over to the next.
 */
#include "analysis/scan_buffer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "analysis/analysis_shared.h"
#include "analysis/band_summary.h"
#include "analysis/thorns_jumps.h"
#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/rounding.h"

namespace analysis {

namespace pb = platform::basic;
using platform::ui::RGB;

namespace {
constexpr const char* kCrLf = "\r\n";
// The spectrum starts at sample 102 at the latest and reads up to 1025 past its start, so index
// 1127 is the highest it touches; this minimum keeps that inside the buffer.
constexpr int32_t kMinSpectrumSamples = 1201;
constexpr int32_t kQuietToClose = 100;  // the gate closes on the 101st quiet sample in a row
}  // namespace

// A sample equal to the given maximum volume is rescaled to 127, so the gate level of 27 lies at
// about 21 % of that volume.
ScanBuffer::ScanBuffer() : ScaleTop_(127), GateLevel_(27), MinJump_(2), MaxJump_(50), ThornLevel_(3) {}

void ScanBuffer::load_work_buffer(std::vector<int16_t> samples) {
    // Taken before the move empties the vector and before the extra slot is added, so the count
    // leaves the trailing 0 out.
    sample_count_ = static_cast<int32_t>(samples.size());
    work_ = std::move(samples);
    work_.push_back(0);
}

int32_t ScanBuffer::held_count() const {
    // The buffer keeps one trailing slot past its samples: the scans read one ahead.
    const auto held = static_cast<int64_t>(work_.size()) - 1;
    // An empty buffer gives held = -1; raising it to 0 keeps the upper bound of the clamp from
    // falling below the lower one.
    return static_cast<int32_t>(std::clamp<int64_t>(sample_count_, 0, std::max<int64_t>(held, 0)));
}

// The check box is itself the switch that process reads, so this has to be called before the
// segment it is meant for.
void ScanBuffer::Get_Spectrum(bool AnalyzeSpec) {
    panel_.Check2.Value = AnalyzeSpec ? platform::ui::checkvalue::Checked : platform::ui::checkvalue::Unchecked;
}

// The results come back through the reference arguments; the returned Variant carries nothing. As
// element 0 is skipped, InBuffData needs InBufSize + 1 elements.
pb::Variant ScanBuffer::Process(int32_t& InBufSize, std::span<const int16_t> InBuffData, int32_t& InMaxVolume,
                                std::vector<float>& OutRes, std::string& OutSpec, std::string& OutCog) {
    process<false>(InBufSize, InMaxVolume, OutRes, OutSpec, OutCog, [&](int32_t i) {
        if (static_cast<size_t>(i) >= InBuffData.size()) pb::raise(pb::err::SubscriptOutOfRange);
        return static_cast<int32_t>(InBuffData[static_cast<size_t>(i)]);
    });
    return {};
}

pb::Variant ScanBuffer::Process8(int32_t& InBufSize, std::span<const uint8_t> InBuffData, int32_t& InMaxVolume,
                                 std::vector<float>& OutRes, std::string& OutSpec, std::string& OutCog) {
    auto centred = [&](int32_t i) { return static_cast<int32_t>(InBuffData[static_cast<size_t>(i)]) - 128; };
    // The highest index read is InBufSize, so when it lies below the span's size no per-sample
    // check is needed: 100 elements with size 99 take this path. A negative size may take it too,
    // since process raises before reading a sample.
    if (InBufSize < 0 || static_cast<size_t>(InBufSize) < InBuffData.size()) {
        process<true>(InBufSize, InMaxVolume, OutRes, OutSpec, OutCog, centred);
    } else {
        process<true>(InBufSize, InMaxVolume, OutRes, OutSpec, OutCog, [&](int32_t i) {
            if (static_cast<size_t>(i) >= InBuffData.size()) pb::raise(pb::err::SubscriptOutOfRange);
            return centred(i);
        });
    }
    return {};
}

template <bool eight_bit, class Sample>
void ScanBuffer::process(int32_t& InBufSize, int32_t& InMaxVolume, std::vector<float>& OutRes, std::string& OutSpec,
                         std::string& OutCog, const Sample& sample) {
    if (InBufSize < 0) pb::raise(pb::err::SubscriptOutOfRange);
    // The gate stores at most InBufSize samples, so the extra slot stays 0 behind them for the
    // scans that read one ahead.
    work_.assign(static_cast<size_t>(InBufSize) + 1, 0);
    sample_count_ = 0;  // a Process that raises leaves a count the new buffer holds
    OutRes.assign(kResultUpper + 1, 0.0f);
    OutSpec.clear();
    OutCog.clear();

    int32_t k = 0;
    int32_t z = 0;
    // Raised after the outputs are reset: the caller then finds 21 zeros and empty texts, while a
    // negative size leaves its outputs as they were.
    if (InMaxVolume == 0) pb::raise(pb::err::DivisionByZero);
    const double f = static_cast<double>(ScaleTop_) / static_cast<double>(InMaxVolume);

    auto& pic = panel_.Picture1;
    pic.Cls();
    pic.ForeColor = RGB(255, 0, 0);
    const bool draw = panel_.Check1.Value() == platform::ui::checkvalue::Checked;
    // A scale width of 0 is refused: an empty segment keeps the old scale.
    if (draw && InBufSize > 0) pic.ScaleWidth = static_cast<float>(InBufSize);

    // 8-bit samples take their rescaled value from a table of the 256 there are; one that
    // overflows is left to floor16, which raises there as it would have.
    constexpr int32_t kOverflows = INT32_MIN;
    std::array<int32_t, 256> table{};
    if constexpr (eight_bit) {
        for (int32_t c = -128; c < 128; ++c) {
            const double v = f * c;
            table[static_cast<size_t>(c + 128)] = v >= -32768.0 && v < 32768.0 ? pb::floor16(v) : kOverflows;
        }
    }
    // Adding 128 undoes the centring, so -128 reads entry 0 and 127 reads entry 255. A marked
    // entry raises only when such a sample really occurs in the segment, not while the table is
    // built.
    const auto scaled = [&](int32_t i) -> int16_t {
        const int32_t c = sample(i);
        if constexpr (eight_bit) {
            const int32_t t = table[static_cast<size_t>(c + 128)];
            if (t != kOverflows) return static_cast<int16_t>(t);
        }
        return pb::floor16(f * c);
    };
    // Silence is drawn at height 128, with the samples above and below it.
    const auto line_to = [&](int32_t i, int16_t v) {
        if (draw) pic.LineTo(static_cast<float>(i), static_cast<float>(128 + v));
    };

    // The gate opens on a sample above GateLevel and closes on the 101st quiet one in a row;
    // each state runs in its own loop.
    int32_t i = 1;
    while (i <= InBufSize) {
        for (; i <= InBufSize; ++i) {
            const int16_t v = scaled(i);
            // Both comparisons with the gate level are strict: a sample of exactly 27 does not
            // open the gate, but once it is open the same sample resets the quiet count.
            if (std::abs(static_cast<int32_t>(v)) > GateLevel_) {
                pic.ForeColor = RGB(0, 255, 0);
                work_[static_cast<size_t>(k++)] = v;
                // The break skips the loop's own increment, so i advances here; otherwise the next
                // loop would store the opening sample a second time.
                line_to(i++, v);
                break;
            }
            line_to(i, v);
        }
        for (; i <= InBufSize; ++i) {
            const int16_t v = scaled(i);
            // Stored before the quiet test, so a stretch that closes keeps its 101 quiet samples
            // at the end.
            work_[static_cast<size_t>(k++)] = v;
            z = std::abs(static_cast<int32_t>(v)) < GateLevel_ ? z + 1 : 0;
            if (z > kQuietToClose) {
                pic.ForeColor = RGB(255, 0, 0);
                z = 0;
                line_to(i++, v);
                break;
            }
            line_to(i, v);
        }
    }
    sample_count_ = k;

    // These start at 0 because the scan returns without writing them when there are too few
    // samples; the result vector then shows zeros.
    int16_t spt = 0, spj = 0, jq = 0, lj = 0;
    float AVJ = 0, sos = 0;
    std::string CogString;
    scan_tj_N(spt, spj, jq, AVJ, sos, lj, CogString);

    using pb::general_number;
    std::string text = std::string("Results:") + kCrLf + ">SPT:" + general_number(spt) + " ; " + ">SPJ:" +
                       general_number(spj) + kCrLf + ">JQ:" + general_number(jq) + " ; " + ">AVJ:" +
                       general_number(AVJ) + kCrLf + ">SOS:" + general_number(sos) + " ; " + ">SLJ:" +
                       general_number(lj) + kCrLf + ">COG. Str.:" + CogString;
    panel_.Lbl_D.Caption = text;

    // Elements 0..5 come from the scan and 6..14 from the spectrum, which stay 0 when it is
    // switched off; 15..20 are not set here.
    OutRes[0] = spt;
    OutRes[1] = spj;
    OutRes[2] = jq;
    OutRes[3] = AVJ;
    OutRes[4] = sos;
    OutRes[5] = lj;
    OutCog = CogString;

    if (panel_.Check2.Value() != platform::ui::checkvalue::Unchecked) {
        // The zeros are needed twice over: SubCog, SubEmo and Anticip are added to, and a segment
        // too short for the spectrum leaves all of these untouched.
        float NFmainAMP = 0, FCEN = 0, FQ = 0, SubCog = 0, SubEmo = 0, Anticip = 0;
        double NFmainAmpVal = 0;
        int16_t FX = 0, FFlic = 0;
        calc_spectrum_N(NFmainAMP, NFmainAmpVal, FCEN, FX, FQ, FFlic, OutSpec, SubCog, SubEmo, Anticip);
        text += ">MainAmp%:" + general_number(NFmainAMP) + " ; " + ">MainAmpVal:" + general_number(NFmainAmpVal) +
                kCrLf + ">FCEN:" + general_number(FCEN) + " ; " + ">FX:" + general_number(FX) + " ; " + ">FQ:" +
                general_number(FQ) + kCrLf + ">FFlic:" + general_number(FFlic) + kCrLf + ">S.Cog:" +
                general_number(SubCog) + " ;" + " S.Emo:" + general_number(SubEmo) + " ;" + " Ant:" +
                general_number(Anticip) + kCrLf + ">Spec. Str:" + OutSpec;
        panel_.Lbl_D.Caption = text;
        OutRes[6] = NFmainAMP;
        OutRes[7] = static_cast<float>(NFmainAmpVal);
        OutRes[8] = FCEN;
        OutRes[9] = FX;
        OutRes[10] = FQ;
        OutRes[11] = FFlic;
        OutRes[12] = SubCog;
        OutRes[13] = SubEmo;
        OutRes[14] = Anticip;
    }
}

void ScanBuffer::scan_tj_N(int16_t& spt, int16_t& spj, int16_t& jq, float& AVJ, float& sos, int16_t& lj,
                           std::string& CogString) {
    auto& sh = shared();
    sh.ScanStatus = "";
    sample_count_ = held_count();
    if (!admit_scan_count(sample_count_)) return;
    const int32_t n = sample_count_;
    // The replacement is stored in the member, so it also holds for later scans.
    if (MinJump_ == 0) MinJump_ = 2;
    if (MaxJump_ == 0) MaxJump_ = 50;

    // Smooth upward in place: x(i+1) is still unsmoothed when x(i) is formed.
    for (int32_t i = 1; i <= n - 3; ++i) {
        const auto u = static_cast<size_t>(i);
        work_[u] = static_cast<int16_t>((work_[u] + work_[u + 1]) / 2);  // C++ division truncates
    }

    auto r = scan_thorns_and_jumps(work_, n, ThornLevel_, MinJump_, MaxJump_);

    // The histogram text shows the counted lengths per 5000 samples.
    auto& h = r.hist;
    // The limits are cut to 0..100, the lengths read from the histogram here. A length counted 4
    // times in 2000 samples becomes 4 / 2000 * 5000 = 10.
    for (int32_t L = std::max(MinJump_, 0); L <= std::min(MaxJump_, 100); ++L) {
        const auto u = static_cast<size_t>(L);
        h[u] = pb::clng(static_cast<double>(h[u]) / n * 5000.0);
    }

    spt = r.spt;
    spj = r.spj;
    sos = static_cast<float>(r.sos);
    lj = r.lj;
    jq = r.jq;
    AVJ = static_cast<float>(r.avj);
    CogString.clear();
    for (int32_t L = 1; L <= 100; ++L) CogString += std::to_string(h[static_cast<size_t>(L)]) + " ";
    sh.ScanStatus = pb::general_number(r.sos) + " flics. Thorns & Jumps scan completed O.K";
}

void ScanBuffer::calc_spectrum_N(float& NFmainAMP, double& NFmainAmpVal, float& FCEN, int16_t& FX, float& FQ,
                                 int16_t& FFlic, std::string& FreqS, float& SubCog, float& SubEmo, float& Anticip) {
    auto& sh = shared();
    sh.ScanStatus = "";
    const int32_t n = held_count();
    if (n < kMinSpectrumSamples) {
        sh.ScanStatus = " - No. OF samples provided is wrong!";
        return;
    }
    const auto& x = work_;

    sh.ScanWindow = 1024.0;
    const int32_t W = 1024;
    int32_t N = 16;
    // An offset of 0 is replaced by 9, and -1 asks for a prescan over 32 bands at offset 1. Both
    // are written back before o is read below, so the probes use the replaced value.
    if (pb::cdbl(sh.SpecBandOffset) == 0.0) sh.SpecBandOffset = int16_t{9};
    const bool prescan = pb::cdbl(sh.SpecBandOffset) == -1.0;
    if (prescan) {
        N = 32;
        sh.SpecBandOffset = int16_t{1};
    }
    const double pi = 4.0 * std::atan(1.0);
    // A probe advances (b + o) * step * degree radians per sample; b + o = 16 gives a period of
    // about 57.3 samples.
    const double step = 2.0 * pi / 16.0;
    const double degree = pi / 180.0;
    const double o = pb::cdbl(sh.SpecBandOffset);

    double A[33] = {};
    BandPercentages P{};

    int32_t s = 102;
    // The probe has one fixed phase, so the window starts at the first upward zero crossing in
    // samples 1..101; without one it starts at 102.
    for (int32_t i = 1; i <= 101; ++i) {
        if (x[static_cast<size_t>(i)] <= 0 && x[static_cast<size_t>(i) + 1] > 0) {
            s = i;
            break;
        }
    }

    // One-phase correlation of one window with each band's probe; not a magnitude.
    for (int32_t b = 1; b <= N; ++b) {
        double sum = 0.0;
        for (int32_t k = s; k <= s + W; ++k) {
            const double m = (static_cast<double>(x[static_cast<size_t>(k)]) + x[static_cast<size_t>(k) + 1]) / 2.0;
            const double phi = static_cast<double>(k - s) * (b + o) * step * degree;
            sum += m * (std::sin(phi) + std::cos(phi));
        }
        // Floored to hundredths before the sign is dropped, so 0.123 gives 0.12 but -0.123 gives
        // 0.13.
        A[b] += std::fabs(std::floor(100.0 * sum / W) / 100.0);
    }

    if (prescan) {
        double L = 0.0, H = 0.0;
        for (int b = 1; b <= 16; ++b) L += A[b];
        for (int b = 17; b <= 32; ++b) H += A[b];
        double R = 0.0;
        if (L != 0.0) R = std::floor(100.0 * H / L) / 100.0;
        if (R > 2.2 || L + H < 0.9) {
            // N stays 32 on this path, so the present call reports all 32 bands.
            sh.SpecBandOffset = int16_t{2};  // takes effect from the next call
        } else if (R < 0.5) {
            sh.SpecBandOffset = int16_t{9};
            N = 16;
            // Band i at offset 9 has the same probe as prescan band i + 8 at offset 1, so the
            // values are moved instead of computed again. Copying upward reads each source before
            // it is overwritten.
            for (int i = 1; i <= 16; ++i) A[i] = A[i + 8];
        } else {
            N = 16;
        }
    }

    double T = 0.0;
    for (int b = 1; b <= N; ++b) T += A[b];
    // With every band at 0 the percentages stay 0 and nothing is divided. Otherwise they are
    // floored to three decimals, so three equal bands give 33.333 each and the sum can fall just
    // short of 100.
    if (T != 0.0) {
        for (int b = 1; b <= N; ++b) P[b] = std::floor(100000.0 * A[b] / T) / 1000.0;
    }

    const BandSummary sum = summarize_bands(P, N);
    FQ = sum.spread;
    FCEN = sum.centre;
    NFmainAmpVal = sum.peak;
    NFmainAMP = static_cast<float>(sum.peak_band);
    FX = pb::narrow16(sum.strong);
    FFlic = pb::narrow16(sum.flics);
    sh.ScanStatus = "";
    FreqS.clear();
    for (int b = 1; b <= N; ++b) FreqS += pb::format_number(P[b], "0.0") + " ";
    // Bands 4..10 go into none of the three sums; Anticip runs from 14 up to N, which is 32 after
    // a prescan that kept all bands.
    for (int b = 1; b <= N; ++b) {
        if (b <= 3) SubCog = static_cast<float>(SubCog + P[b]);
        if (b >= 14) Anticip = static_cast<float>(Anticip + P[b]);
        if (11 <= b && b <= 13) SubEmo = static_cast<float>(SubEmo + P[b]);
    }
}

}  // namespace analysis
