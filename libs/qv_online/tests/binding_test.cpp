// Both libraries loaded by name through the program's binding, from the build's bin folder.
#include "libs/qv_aglobal/qv_aglobal_binding.h"
#include "libs/qv_online/qv_online_binding.h"
#include "libs/qv_online/tests/online_feed.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/component/shared_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace libs::qv_online::test {
namespace {

namespace fs = std::filesystem;

// Folder the libraries are loaded from: the value of QV_BIN_DIR when it is set, otherwise the
// "bin" folder beside the one that holds the test executable, so an executable in build/tests
// gives build/bin.
fs::path bin_dir() {
    if (const char* dir = std::getenv("QV_BIN_DIR")) return dir;
    return platform::component::executable_folder().parent_path() / "bin";
}

// Runs f and turns a thrown platform Error into its number. 0 means that f returned normally; an
// exception of another type passes through and fails the test.
int error_number(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::basic::Error& e) {
        return e.number();
    }
    return 0;
}

class Binding : public testing::Test {
protected:
    // The program folder is set for the whole process, so TearDown puts it back to an empty path
    // for the tests that follow.
    void SetUp() override { platform::basic::set_program_folder(bin_dir()); }
    void TearDown() override { platform::basic::set_program_folder({}); }
};

// The bound objects are inline variables, one of each per process. The first three checks
// therefore hold only while nothing earlier in the process has called these functions through
// them.
TEST_F(Binding, ProgramFunctionsBindAtTheirFirstCall) {
    EXPECT_FALSE(bound::onlineInit.is_bound());
    EXPECT_FALSE(bound::onlineChange.is_bound());
    EXPECT_FALSE(qv_aglobal::bound::set_vorn.is_bound());

    // The bound segmenter is the same store that the tests drive directly.
    EXPECT_EQ(bound::onlineInit(4, 4, 0, 0, 32, 32, 1, 6000), 0);
    EXPECT_TRUE(bound::onlineInit.is_bound());
    const std::vector<int16_t> pcm(2 * 1500, 64);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 1500);
    // 400 bytes are 100 frames, so the next add goes from 1500 to 1600. An unchanged size of 6000
    // would have given 3000.
    EXPECT_EQ(bound::onlineChange(4, 4, 0, 0, 32, 32, 1, 400), 0);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 1600);

    // The threshold set through the binding is the one the bound scan reads: no sample can
    // lie beyond 127, so at 127 there is no thorn, at -128 there are thorns everywhere.
    std::vector<uint8_t> zigzag(1000);
    // The bytes alternate between 127 below and 127 above 128, and the same data is scanned under
    // both thresholds, so a difference between the two results comes from the threshold alone.
    for (size_t i = 0; i < zigzag.size(); ++i) zigzag[i] = static_cast<uint8_t>(i % 2 ? 255 : 1);
    double spt[2];
    double spj, jq, avj, sos, lj, hist[100];
    const double thresholds[2] = {127, -128};
    for (int k = 0; k < 2; ++k) {
        qv_aglobal::bound::set_vorn(thresholds[k]);
        // ASSERT rather than EXPECT, because spt has no initial values and is compared after the
        // loop.
        ASSERT_EQ(qv_aglobal::bound::cvb_scan_tj(zigzag.data(), 1000, 0, &spt[k], &spj, &jq, &avj,
                                                 &sos, &lj, hist),
                  0);
    }
    EXPECT_TRUE(qv_aglobal::bound::set_vorn.is_bound());
    EXPECT_EQ(spt[0], 1);
    EXPECT_GT(spt[1], 1000);
}

TEST_F(Binding, EveryExportBindsByItsPlainName) {
    // pointer() resolves the name without calling the function, so no arguments or prepared store
    // are needed. The last two functions are bound through local objects with the signatures of
    // their declarations.
    bound::onlineAddBuffer.pointer();
    bound::onlineGetVoiceBuffer.pointer();
    bound::onlineGetWavStart.pointer();
    bound::onlineSegmentcut.pointer();
    platform::component::BoundFunction<decltype(::scan_tj)> scan{"qv_aglobal", "scan_tj"};
    platform::component::BoundFunction<decltype(::speakNorm)> norm{"qv_aglobal", "speakNorm"};
    scan.pointer();
    norm.pointer();
    EXPECT_TRUE(scan.is_bound() && norm.is_bound() && bound::onlineSegmentcut.is_bound());
}

TEST_F(Binding, MissingLibraryIs53AndMissingFunctionIs453) {
    platform::component::BoundFunction<void(double)> noLibrary{"qv_no_such_library", "set_vorn"};
    EXPECT_EQ(error_number([&] { noLibrary(1.0); }), 53);
    EXPECT_FALSE(noLibrary.is_bound());

    // Internal functions are not exported.
    platform::component::BoundFunction<double()> getVorn{"qv_aglobal", "getVorn"};
    platform::component::BoundFunction<void()> shift{"qv_online", "onlineShiftBuffers"};
    // Names are matched with their case: this one differs from the exported onlineInit only in its
    // first letter. The lookup fails before the call, so the shortened signature is never used.
    platform::component::BoundFunction<int32_t(int32_t)> onlineInitWrongName{"qv_online", "OnlineInit"};
    EXPECT_EQ(error_number([&] { getVorn(); }), 453);
    EXPECT_EQ(error_number([&] { shift(); }), 453);
    EXPECT_EQ(error_number([&] { onlineInitWrongName(1); }), 453);
}

}  // namespace
}  // namespace libs::qv_online::test
