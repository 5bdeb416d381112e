/*
 * Writes small files with and without a data tag into a temporary folder and checks the offset
 * reported for the first sample byte. Each test gets a folder of its own, which is removed
 * afterwards.
 */
#include "libs/qv_online/qv_online.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace libs::qv_online::test {
namespace {

namespace fs = std::filesystem;

class WavStart : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv_online_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real name only after
        // this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

// The data tag lies at 36 and its size field ends at 44.
std::string header44() {
    std::string h = "RIFF" + std::string(4, '\x24') + "WAVEfmt " + std::string(4, '\x10');
    h += std::string(16, '\x01');
    return h + "data" + std::string(4, '\0');
}

// The answer is the tag's position plus 8: 36 gives 44, 22 gives 30, 100 gives 108. The search
// starts at 22 and ignores case. The size field must be present, though its value does not matter:
// 29 bytes with a tag at 22 are one too few.
TEST_F(WavStart, FindsTheByteAfterTheDataTagAndItsSize) {
    const struct {
        const char* name;
        std::string bytes;
        int32_t start;
    } cases[] = {
        {"plain header", header44() + std::string(100, '\x80'), 44},
        {"header without samples", header44(), 44},
        {"mixed case at 22", std::string(22, 'x') + "DaTa" + "\1\2\3\4", 30},
        {"tag further on", std::string(100, '\0') + "DATA" + "1234" + "xyz", 108},
        {"shorter than 26 bytes", std::string(20, 'x') + "dat", -1},
        {"size missing", std::string(22, 'x') + "data" + "\1\2\3", -1},
        {"tag before 22 only", std::string(10, 'x') + "data" + std::string(30, 'x'), -1},
        {"no tag", std::string(5000, 'd'), -1},
        {"empty", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(onlineGetWavStart(write("f.wav", c.bytes).c_str()), c.start);
    }
}

TEST_F(WavStart, NothingToReadIsMinusOne) {
    EXPECT_EQ(onlineGetWavStart((dir_ / "missing.wav").c_str()), -1);
    EXPECT_EQ(onlineGetWavStart(dir_.c_str()), -1);
    EXPECT_EQ(onlineGetWavStart(""), -1);
    EXPECT_EQ(onlineGetWavStart(nullptr), -1);
}

}  // namespace
}  // namespace libs::qv_online::test
