#include "analysis/run_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/analysis_shared.h"
#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/basic/program_folder.h"
#include "platform/component/shared_library.h"

namespace analysis {
namespace {

namespace pb = platform::basic;
using pb::Variant;

// What the outside function was handed, recorded by a stand-in.
struct Seen {
    double window = 0, degrad = 0;
    std::vector<int32_t> params;
    std::vector<int32_t> block;
    int32_t further = 0;
};
Seen g_seen;

// The results 10..14 all differ, so a swapped store would show up. Copying the full 6001 samples
// relies on the caller's block having that length.
int32_t probe(double window, double degrad, const int32_t* params, const int32_t* samples, int32_t further,
              double* results, double* bands) {
    g_seen.window = window;
    g_seen.degrad = degrad;
    g_seen.params.assign(params, params + 6);
    g_seen.block.assign(samples, samples + kSpectrumSampleBlock);
    g_seen.further = further;
    for (int i = 0; i < 5; ++i) results[i] = 10.0 + i;
    bands[3] = 33.0;
    return 77;
}

// Holds the arguments as named variables because RunSpectrum takes each by non-const reference; a
// test changes just the one it is about.
struct Args {
    Variant count, window = 1024.0, degrad = 3.14128 / 180, bands = int16_t{16}, offset = int16_t{9},
                   windows = int16_t{1}, further = int16_t{0}, r0, r1, r2, r3;
    explicit Args(int32_t n) : count(n) {}
    int32_t run(SpectrumFunction* f) {
        return RunSpectrum(f, count, window, degrad, bands, offset, windows, further, r0, r1, r2, r3);
    }
    int32_t run(const platform::component::BoundFunction<SpectrumFunction>& b) {
        return RunSpectrum(b, count, window, degrad, bands, offset, windows, further, r0, r1, r2, r3);
    }
    int32_t run() { return RunSpectrum(count, window, degrad, bands, offset, windows, further, r0, r1, r2, r3); }
};

using pb::testing::error_of;

class RunSpectrumTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared().reset();
        // The library is looked for in the folder the environment variable names, or else in the
        // bin folder beside the one that holds the test program.
        const char* bin = std::getenv("QV_BIN_DIR");
        pb::set_program_folder(bin ? std::filesystem::path(bin)
                                   : platform::component::executable_folder().parent_path() / "bin");
    }
    void TearDown() override { pb::set_program_folder({}); }
};

TEST_F(RunSpectrumTest, HandsOverBlocksAndStoresTheResults) {
    auto& buf = shared().SampleBuf;
    // The pattern gives -100 at 5000 and -99 at 5001, both nonzero, so the zeros expected from
    // 5001 on can only be the block's padding.
    for (int i = 0; i <= 30000; ++i) buf[static_cast<size_t>(i)] = static_cast<int16_t>(i % 200 - 100);
    Args a(8000);
    a.further = int32_t{4};
    EXPECT_EQ(a.run(probe), 77);
    EXPECT_EQ(g_seen.window, 1024.0);
    EXPECT_EQ(g_seen.degrad, 3.14128 / 180);
    EXPECT_EQ(g_seen.params, (std::vector<int32_t>{8000, 16, 9, 1, 0, 0}));  // the segment's length
    EXPECT_EQ(g_seen.further, 4);
    EXPECT_EQ(g_seen.block[5000], buf[5000]);
    EXPECT_EQ(g_seen.block[5001], 0);
    EXPECT_EQ(g_seen.block[6000], 0);
    EXPECT_EQ(pb::cdbl(a.r0), 10.0);
    EXPECT_EQ(pb::cdbl(a.r1), 11.0);
    EXPECT_EQ(pb::cdbl(a.r2), 12.0);
    EXPECT_EQ(pb::cdbl(a.r3), 13.0);
    // The result variable started out empty, so its type shows that it took a double from the
    // call.
    EXPECT_EQ(a.r3.type(), pb::VarType::Double);
    EXPECT_EQ(shared().SpecExtra, 14.0);
    EXPECT_EQ(shared().SpecOut[3], 33.0);
}

TEST_F(RunSpectrumTest, ShortSegmentAfterALongOneHandsOnTheOlderSamplesBehindIt) {
    auto& buf = shared().SampleBuf;
    // Two constant values mark which segment a sample belongs to: -7 for the new one, 50 for what
    // the earlier one left behind it.
    for (int i = 0; i < 6000; ++i) buf[static_cast<size_t>(i)] = 50;   // the earlier segment
    for (int i = 0; i < 3000; ++i) buf[static_cast<size_t>(i)] = -7;   // the new one
    Args a(3000);
    a.run(probe);
    EXPECT_EQ(g_seen.params[0], 3000);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(g_seen.block[static_cast<size_t>(i)], -7) << i;
    for (int i = 3000; i <= 5000; ++i) ASSERT_EQ(g_seen.block[static_cast<size_t>(i)], 50) << i;
    for (int i = 5001; i < kSpectrumSampleBlock; ++i) ASSERT_EQ(g_seen.block[static_cast<size_t>(i)], 0) << i;

    // Whatever the count says, the same 5001 samples go over.
    Args none(-4);
    none.run(probe);
    EXPECT_EQ(g_seen.params[0], -4);
    EXPECT_EQ(g_seen.block[0], -7);
    EXPECT_EQ(g_seen.block[5000], 50);
    EXPECT_EQ(g_seen.block[5001], 0);
}

TEST_F(RunSpectrumTest, MissingLibraryFunctionOrBadArgumentStoresNothing) {
    // Nonzero marks in the shared data and in r1, with r3 left empty, would reveal a store made
    // before the error.
    shared().SpecOut[1] = 5.0;
    shared().SpecExtra = 6.0;
    Args a(3000);
    a.r1 = 1.5;
    const platform::component::BoundFunction<SpectrumFunction> no_library("no_such_spectrum_library", "spectrum");
    const platform::component::BoundFunction<SpectrumFunction> no_function("spectrum", "no_such_function");
    EXPECT_EQ(error_of([&] { a.run(no_library); }), pb::err::FileNotFound);
    EXPECT_EQ(error_of([&] { a.run(no_function); }), pb::err::EntryPointNotFound);
    a.count = "many";
    EXPECT_EQ(error_of([&] { a.run(probe); }), pb::err::TypeMismatch);
    EXPECT_EQ(shared().SpecOut[1], 5.0);
    EXPECT_EQ(shared().SpecExtra, 6.0);
    EXPECT_EQ(pb::cdbl(a.r1), 1.5);
    EXPECT_TRUE(a.r3.is_empty());
}

TEST_F(RunSpectrumTest, OurLibraryIsBoundByNameAndGivesTheBandsOfATone) {
    // A tone on band 7 at offset 9, as the LOVE path passes it.
    const double w = (7 + 9) * (2.0 * M_PI / 16.0) * (3.14128 / 180.0);
    auto& buf = shared().SampleBuf;
    for (int i = 0; i < 4000; ++i) buf[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(60 * std::sin(w * i)));
    Args a(4000);
    EXPECT_EQ(a.run(), 0);
    EXPECT_EQ(pb::cdbl(a.r0), 7.0);
    double largest = 0;
    int at = 0;
    // Finds the strongest of bands 1..16 independently of result 0, so the reported band and the
    // band values have to agree on 7.
    for (int b = 1; b <= 16; ++b) {
        if (shared().SpecOut[static_cast<size_t>(b)] > largest) {
            largest = shared().SpecOut[static_cast<size_t>(b)];
            at = b;
        }
    }
    EXPECT_EQ(at, 7);
    EXPECT_GT(pb::cdbl(a.r1), 20.0);
    EXPECT_NEAR(shared().SpecExtra, 7.0, 1.0);
}

}  // namespace
}  // namespace analysis
