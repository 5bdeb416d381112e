#include "libs/spectrum/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const double kPi = 4.0 * std::atan(1.0);

struct Call {
    std::vector<int32_t> params{0, 16, 9, 1, 0, 0};
    // Exactly the block size on the heap, so a read past it is caught by the sanitizer.
    std::unique_ptr<int32_t[]> block{new int32_t[SPECTRUM_SAMPLE_BLOCK]()};
    double results[SPECTRUM_RESULTS];
    double bands[SPECTRUM_BAND_VALUES];
    Call() {
        std::fill(std::begin(results), std::end(results), -7.0);
        std::fill(std::begin(bands), std::end(bands), -7.0);
    }
    int32_t run(double window = 1024, double degrad = kPi / 180.0) {
        return spectrum(window, degrad, params.data(), block.get(), 0, results, bands);
    }
};

// A sine on the probe frequency of band b at offset 9.
void tone(Call& c, int band, double amplitude, int count) {
    const double w = (band + 9) * (2.0 * kPi / 16.0) * (kPi / 180.0);
    for (int k = 0; k < count; ++k) c.block[k] = static_cast<int32_t>(std::lround(amplitude * std::sin(w * k)));
    c.params[0] = count;
}

TEST(SpectrumTest, ToneLandsInItsBandAndTheResultsDescribeIt) {
    Call c;
    tone(c, 5, 60.0, 5001);
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(c.results[0], 5);
    EXPECT_NEAR(c.bands[5], 60.0, 1.5);
    EXPECT_LT(c.bands[1], 3.0);
    EXPECT_LT(c.bands[16], 3.0);
    EXPECT_GT(c.results[1], 25.0);                 // one band holds a large share
    EXPECT_NEAR(c.results[2], 60.0 / std::sqrt(2.0), 1.0);  // RMS of the sine
    EXPECT_NEAR(c.results[4], 5.0, 0.6);           // centroid
    EXPECT_EQ(c.results[3], 10.0);                 // one steady line: tonality at its top
    EXPECT_EQ(c.bands[0], 0.0);
    EXPECT_EQ(c.bands[17], 0.0);
    EXPECT_EQ(c.bands[64], 0.0);
}

// Tonality (result 3) on three voices of one level: a steady pitch with its harmonics, a
// pitch that slides through the bands within the window, and noise.
TEST(SpectrumTest, TonalityRanksASteadyPitchAboveASlidingOneAboveNoise) {
    const double rate = 11025;
    auto run_on = [](const std::vector<double>& x) {
        Call c;
        for (size_t k = 0; k < x.size(); ++k) c.block[k] = static_cast<int32_t>(std::lround(x[k]));
        c.params[0] = static_cast<int32_t>(x.size());
        EXPECT_EQ(c.run(1024, 3.14128 / 180.0), 0);
        return std::vector<double>(c.results, c.results + SPECTRUM_RESULTS);
    };
    std::vector<double> steady(3000), sliding(3000), noise(3000);
    double phase = 0;
    uint32_t seed = 12345;
    for (int k = 0; k < 3000; ++k) {
        for (int h = 1; h <= 4; ++h) steady[k] += 40.0 / h * std::sin(2 * kPi * 205.0 * h * k / rate);
        phase += 2 * kPi * (130.0 + 160.0 * k / 1024.0) / rate;  // 130 Hz to 290 Hz in one window
        sliding[k] = 40.0 * std::sin(phase);
        seed = seed * 1664525u + 1013904223u;
        noise[k] = 40.0 * ((seed >> 8) / double(1 << 24) - 0.5) * 2;
    }
    const auto s = run_on(steady), g = run_on(sliding), n = run_on(noise);
    for (const auto* r : {&s, &g, &n}) {
        EXPECT_GE((*r)[3], 0.0);
        EXPECT_LE((*r)[3], 10.0);
    }
    EXPECT_GT(s[3], 7.0);
    EXPECT_LT(g[3], 5.0);
    EXPECT_LT(n[3], 3.0);
    // The same steady voice ten times louder keeps its tonality.
    for (double& v : steady) v *= 10;
    EXPECT_NEAR(run_on(steady)[3], s[3], 1e-9);
    // Concentration (result 1) and centroid (result 4) follow where the energy lies: the
    // steady pitch of 205 Hz sits in band 8 (about 204.5 Hz), the slide spreads.
    EXPECT_GT(s[1], 25.0);
    EXPECT_LT(g[1], s[1]);
    EXPECT_NEAR(s[4], 8.0, 1.0);
}

TEST(SpectrumTest, AlikeBandsGiveNoTonalityAndTheirMiddleAsCentroid) {
    // An impulse has the same amplitude at every frequency.
    Call c;
    c.block[512] = 1000;
    c.params[0] = 1024;
    ASSERT_EQ(c.run(), 0);
    EXPECT_NEAR(c.results[3], 0.0, 0.05);
    EXPECT_NEAR(c.results[1], 100.0 / 16, 0.3);
    EXPECT_NEAR(c.results[4], 8.5, 0.05);
}

TEST(SpectrumTest, TheProgramsDegreeFactorKeepsTheBandGrid) {
    Call c;
    tone(c, 12, 40.0, 3000);
    ASSERT_EQ(c.run(1024, 3.14128 / 180.0), 0);
    EXPECT_EQ(c.results[0], 12);
}

TEST(SpectrumTest, NeverReadsPastTheBlockWhateverTheCount) {
    Call c;
    tone(c, 3, 50.0, SPECTRUM_SAMPLE_BLOCK);
    c.params[0] = 1000000;
    c.params[3] = 100;  // 100 windows of 1024 would reach far past the block
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(c.results[0], 3);
    c.params[3] = 1;
    ASSERT_EQ(c.run(6001), 0);
    EXPECT_EQ(c.results[0], 3);
}

TEST(SpectrumTest, NoSamplesGiveZeros) {
    for (int32_t count : {0, -5, 15}) {
        Call c;
        tone(c, 3, 50.0, 100);
        c.params[0] = count;
        ASSERT_EQ(c.run(), 0) << count;
        for (double r : c.results) EXPECT_EQ(r, 0.0) << count;
        for (double b : c.bands) EXPECT_EQ(b, 0.0) << count;
    }
}

TEST(SpectrumTest, BadArgumentsWriteNothing) {
    struct Case {
        double window;
        double degrad;
        int32_t bands;
        int32_t windows;
    } cases[] = {
        {1024, 0.0, 16, 1}, {1024, NAN, 16, 1}, {8, kPi / 180, 16, 1}, {7000, kPi / 180, 16, 1},
        {1024, kPi / 180, 0, 1}, {1024, kPi / 180, 65, 1}, {1024, kPi / 180, 16, 0},
    };
    for (const auto& k : cases) {
        Call c;
        tone(c, 3, 50.0, 2000);
        c.params[1] = k.bands;
        c.params[3] = k.windows;
        EXPECT_EQ(c.run(k.window, k.degrad), -1);
        for (double r : c.results) EXPECT_EQ(r, -7.0);
        for (double b : c.bands) EXPECT_EQ(b, -7.0);
    }
    Call c;
    EXPECT_EQ(spectrum(1024, kPi / 180, nullptr, c.block.get(), 0, c.results, c.bands), -1);
}

}  // namespace
