// Times the per-segment analysis on generated speech-like talk segments (8-bit, 11025 Hz,
// centred on 128): voiced stretches with a wandering pitch and a few harmonics, short pauses
// inside, noise, and a syllable envelope. Reports CPU time, not wall time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "analysis/scan_buffer.h"
#include "analysis/vorn_tech.h"
#include "platform/basic/variant.h"

namespace {

constexpr double kRate = 11025.0;

// Processor time of the whole process, all threads together; only the difference of two readings
// is used.
double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// One talk segment of 0.6 .. 3 s.
std::vector<uint8_t> make_segment(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 3.0);
    // Between 6615 samples (0.6 s) and just under 33075 (3 s).
    const int n = static_cast<int>(kRate * (0.6 + 2.4 * u(rng)));
    std::vector<uint8_t> s(static_cast<size_t>(n));
    double pitch = 110.0 + 140.0 * u(rng);
    double phase = 0.0;
    const double syllable = 3.0 + 3.0 * u(rng);  // syllables per second
    const double level = 40.0 + 50.0 * u(rng);
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        // A random walk of at most 0.2 Hz per sample, held between 80 and 320 Hz by the two lines
        // below.
        pitch += (u(rng) - 0.5) * 0.4;
        if (pitch < 80) pitch = 80;
        if (pitch > 320) pitch = 320;
        // The phase is summed sample by sample; taking pitch times t instead would make the wave
        // jump whenever the pitch moves.
        phase += 2.0 * M_PI * pitch / kRate;
        // The negative half of the sine becomes a pause: at syllable = 4, 0.25 s of voice and then
        // 0.25 s of silence. Cutting at zero must come before pow, which gives NaN for a negative
        // base with the exponent 0.6.
        const double env = std::pow(std::max(0.0, std::sin(M_PI * syllable * t)), 0.6);
        const double voice = std::sin(phase) + 0.5 * std::sin(2 * phase + 0.3) + 0.25 * std::sin(3 * phase + 1.1);
        // 1.75 is the sum of the three harmonics' weights, so the voice stays within level, at
        // most 90, of the centre. The noise has no bound, hence the clamp before the narrowing to
        // a byte.
        const double v = 128.0 + level * env * voice / 1.75 + noise(rng);
        s[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const double audio_target = argc > 1 ? std::atof(argv[1]) : 1800.0;
    // A fixed seed, so that runs of the same build time the same segments and their checksums can
    // be compared.
    std::mt19937 rng(20261218);

    std::vector<std::vector<uint8_t>> segments;
    double audio = 0.0;
    // Stops at the first segment that reaches the target, so the sum may run over by up to 3 s;
    // the factors below use the real sum.
    while (audio < audio_target) {
        segments.push_back(make_segment(rng));
        audio += segments.back().size() / kRate;
    }

    analysis::ScanBuffer scan;
    analysis::VornTech vorn;
    vorn.RESTEVORN();

    // Inputs as the online component hands them: 16-bit values less 128 for the scan, the
    // byte array itself for the Vorn layers; element 0 unused in both.
    std::vector<std::vector<int16_t>> scan_inputs;
    std::vector<platform::basic::Variant> vorn_inputs;
    for (const auto& seg : segments) {
        std::vector<int16_t> v{0};
        std::vector<uint8_t> b{128};
        for (uint8_t x : seg) {
            v.push_back(static_cast<int16_t>(x - 128));
            b.push_back(x);
        }
        scan_inputs.push_back(std::move(v));
        vorn_inputs.emplace_back(platform::basic::VariantArray::bytes(std::move(b)));
    }

    double scan_cpu = 0.0, vorn_cpu = 0.0;
    double checksum = 0.0;
    for (size_t k = 0; k < segments.size(); ++k) {
        // The count leaves out the unused element 0, so each array is one longer than size.
        int32_t size = static_cast<int32_t>(segments[k].size());
        int32_t volume = 128;
        std::vector<float> res;
        std::string spec, cog;
        double t0 = cpu_seconds();
        scan.Process(size, scan_inputs[k], volume, res, spec, cog);
        double t1 = cpu_seconds();
        // t1 ends the scan's time and starts Vorn's, so making these Variants counts towards Vorn.
        platform::basic::Variant bs = size, vol = volume, m1, m2, m3, m4, lr = int32_t{0};
        vorn.Process(bs, vorn_inputs[k], vol, m1, m2, m3, m4, lr);
        double t2 = cpu_seconds();
        scan_cpu += t1 - t0;
        vorn_cpu += t2 - t1;
        // Taken from the scan's results alone, which must hold at least three values.
        checksum += res[0] + res[1] + res[2];
    }

    const double n = static_cast<double>(segments.size());
    std::printf("audio: %.1f s in %zu segments (checksum %.0f)\n", audio, segments.size(), checksum);
    // Seconds of sound per second of processor time: 1800 s handled in 0.9 s is a factor of 2000.
    std::printf("ScanBuffer.Process: %10.0f segments/s, real-time factor %8.0f\n", n / scan_cpu, audio / scan_cpu);
    std::printf("VornTech.Process:   %10.0f segments/s, real-time factor %8.0f\n", n / vorn_cpu, audio / vorn_cpu);
    std::printf("both:               %10.0f segments/s, real-time factor %8.0f\n", n / (scan_cpu + vorn_cpu),
                audio / (scan_cpu + vorn_cpu));
    return 0;
}
