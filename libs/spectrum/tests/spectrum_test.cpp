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
    EXPECT_LT(c.results[3], 2.0);                  // narrow spread
    EXPECT_EQ(c.bands[0], 0.0);
    EXPECT_EQ(c.bands[17], 0.0);
    EXPECT_EQ(c.bands[64], 0.0);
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
