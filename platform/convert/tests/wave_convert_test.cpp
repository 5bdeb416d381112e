/*
 * Runs whole conversions on real files and checks the result from outside: its header through
 * read_wave_info and soxi, its samples as raw bytes. Each test works in its own temporary folder
 * and converts to one target there, so a test can also look at what a failure leaves behind.
 * Sources are either fixtures or sounds made on the spot, whose expected bytes can be worked out
 * by hand. The later tests turn to refused input, replacement of an earlier file and file modes.
 */
#include "platform/convert/wave_convert.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "convert_fixtures.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/error.h"
#include "platform/convert/replacing_file.h"
#include "platform/convert/wave_info.h"

namespace platform::convert {
namespace {

namespace fs = std::filesystem;
using test::bytes_of;
using test::fixture;

// The converted file's samples, after its plain 44-byte header.
std::vector<uint8_t> samples_of(const fs::path& path) {
    // A file of 44 bytes or fewer gives an empty list. The pad byte after an odd number of samples
    // would be included.
    std::vector<uint8_t> all = bytes_of(path);
    return all.size() > 44 ? std::vector<uint8_t>(all.begin() + 44, all.end()) : std::vector<uint8_t>{};
}

// Returns what the command prints on standard output, line ends included, or an empty text if it
// cannot be started. Without soxi installed the comparisons therefore fail rather than being
// skipped.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

class WaveConvertTest : public ::testing::Test {
protected:
    // Declared before target_, whose initializer uses it.
    audio::test::TempDir dir_{"qv_convert_"};
    fs::path target_ = dir_.path() / "TMPemoPlay.Wav";
};

TEST_F(WaveConvertTest, EveryKindBecomesEightBitMonoAt11025KeepingItsLength) {
    for (const char* file : {"own_16bit_stereo.wav", "ima_adpcm.wav", "ms_adpcm_stereo.wav", "alaw_8k.wav",
                             "ulaw_8k.wav", "cd_44k_stereo.wav", "mono_8bit.wav"}) {
        SCOPED_TRACE(file);
        const WaveInfo in = read_wave_info(fixture(file));
        convert_to_player_format(fixture(file), target_);
        const WaveInfo out = read_wave_info(target_);
        EXPECT_TRUE(out.is_player_format());
        // One output byte is one frame, so the length in bytes is the duration times 11025: 16000
        // frames at 8000 Hz last 2 seconds and give about 22050 bytes. The tolerance of 2 leaves
        // room for the resampler's rounding.
        const double seconds = double(in.frames) / in.samples_per_second;
        EXPECT_NEAR(double(out.data_length_bytes), seconds * 11025, 2.0);
        // Sound, not silence: the talk survives every decoder.
        const std::vector<uint8_t> s = samples_of(target_);
        int loud = 0;
        // 128 is silence in unsigned 8-bit sound. More than one byte in twenty must lie over 8
        // steps away from it.
        for (uint8_t b : s) loud += std::abs(int(b) - 128) > 8;
        EXPECT_GT(loud, int(s.size() / 20));
        // Others read it as written.
        EXPECT_EQ(run("soxi -r '" + target_.string() + "'"), "11025\n");
        EXPECT_EQ(run("soxi -c '" + target_.string() + "'"), "1\n");
        // The sample count equals the data bytes only for one byte a sample and one channel, so
        // this checks the header's sizes as another program reads them.
        EXPECT_EQ(run("soxi -s '" + target_.string() + "'"), std::to_string(out.data_length_bytes) + "\n");
    }
}

// The source is already at 11025 Hz, so no resampling blurs the values and each byte can be
// checked exactly. Left 0.5 and right 0 average to 0.25, which is 32 steps above the middle: 160.
TEST_F(WaveConvertTest, ChannelsAreAveraged) {
    const fs::path source = dir_.path() / "split.wav";
    std::vector<float> lr;
    for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {0.5f, 0.0f});
    test::write_sound(source, 11025, 2, lr);
    convert_to_player_format(source, target_);
    const std::vector<uint8_t> s = samples_of(target_);
    ASSERT_EQ(s.size(), 1000u);
    for (uint8_t b : s) ASSERT_EQ(b, 128 + 32);
}

TEST_F(WaveConvertTest, ResamplingKeepsTheToneAndItsLevel) {
    const fs::path source = dir_.path() / "tone.wav";
    std::vector<float> tone;
    for (int i = 0; i < 44100; ++i) tone.push_back(float(0.5 * std::sin(2 * std::numbers::pi * 1000 * i / 44100.0)));
    test::write_sound(source, 44100, 1, tone);
    convert_to_player_format(source, target_);
    const std::vector<uint8_t> s = samples_of(target_);
    ASSERT_NEAR(double(s.size()), 11025, 2);
    // Away from the edges: a 1 kHz tone crosses the middle 2000 times a second, at 0.5 of full scale.
    int crossings = 0, peak = 0;
    // The ends are left out because the resampler's filter has no sound beyond them to work with.
    for (size_t i = 1000; i < 10000; ++i) {
        // Counts a crossing whenever two neighbouring samples lie on different sides of 128.
        crossings += (s[i - 1] < 128) != (s[i] < 128);
        peak = std::max(peak, std::abs(int(s[i]) - 128));
    }
    // 9000 samples are 9000/11025 of a second, so 2000 crossings a second come to 1632 after
    // integer division.
    EXPECT_NEAR(crossings, 2000 * 9000 / 11025, 4);
    // Half of full scale is 0.5 * 128 = 64 steps from the middle.
    EXPECT_NEAR(peak, 64, 2);
}

// The text file is refused while its header is read, before a partial file is made, so the earlier
// target must stay byte for byte the same.
TEST_F(WaveConvertTest, AFailedConversionLeavesTheEarlierFileAndNoPartialOne) {
    convert_to_player_format(fixture("mono_8bit.wav"), target_);
    const std::vector<uint8_t> before = bytes_of(target_);
    const fs::path text = dir_.path() / "notes.wav";
    std::ofstream(text) << "no sound here at all";
    try {
        convert_to_player_format(text, target_);
        // Reached only when nothing was thrown; without it, a conversion that wrongly succeeds
        // would pass unnoticed.
        ADD_FAILURE() << "converted";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), kBadSoundFile);
    }
    EXPECT_EQ(bytes_of(target_), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++files;
    EXPECT_EQ(files, 2);  // the target and the text file, no partial file beside them
}

// Rates outside what a wave device plays are refused at once (a 1 Hz file once took seconds
// and hundreds of megabytes); the rates at the bounds convert.
TEST_F(WaveConvertTest, RatesTheWaveDeviceCannotPlayAreRefused) {
    struct Case {
        int rate;
        bool converts;
    };
    // Each bound is tried together with its neighbour outside: 1000 and 192000 convert, 999 and
    // 192001 do not.
    for (const Case c : {Case{1, false}, Case{999, false}, Case{1000, true}, Case{192000, true}, Case{192001, false}}) {
        SCOPED_TRACE(c.rate);
        const fs::path source = dir_.path() / ("rate_" + std::to_string(c.rate) + ".wav");
        test::write_sound(source, c.rate, 1, std::vector<float>(500, 0.25f));
        // The reader accepts even the refused rates, so the error below comes from the converter's
        // own limits.
        ASSERT_EQ(read_wave_info(source).samples_per_second, c.rate);
        try {
            convert_to_player_format(source, target_);
            EXPECT_TRUE(c.converts);
            EXPECT_TRUE(read_wave_info(target_).is_player_format());
        } catch (const basic::Error& e) {
            EXPECT_FALSE(c.converts) << e.what();
            EXPECT_EQ(e.number(), kBadSoundFile);
            // The message must name the offending rate, which also tells this refusal from others
            // with the same number.
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.rate) + " Hz"), std::string::npos) << e.what();
        }
    }
}

TEST_F(WaveConvertTest, AFolderThatCannotBeWrittenIsReported) {
    try {
        // The source is good, so the error can only come from making the partial file in a folder
        // that does not exist.
        convert_to_player_format(fixture("own_16bit_stereo.wav"), dir_.path() / "gone" / "TMPemoPlay.Wav");
        ADD_FAILURE() << "converted";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::PathNotFound);
        EXPECT_NE(std::string(e.what()).find("gone"), std::string::npos);
    }
}

TEST_F(WaveConvertTest, CopyReplacesByteForByteAndOnlyWhenWhole) {
    std::ofstream(target_) << "old";
    copy_replacing(fixture("mono_8bit.wav"), target_);
    EXPECT_EQ(bytes_of(target_), bytes_of(fixture("mono_8bit.wav")));
    // A missing source raises before anything is written, and the copy made above must survive it.
    EXPECT_THROW(copy_replacing(dir_.path() / "missing.wav", target_), basic::Error);
    EXPECT_EQ(bytes_of(target_), bytes_of(fixture("mono_8bit.wav")));
}

// Whatever the umask, the file is readable by all and writable as its folder is, also where it
// replaces one of this user's that was made for this user alone.
TEST_F(WaveConvertTest, TheFileMadeIsReadableByAllAndWritableAsItsFolderIs) {
    ::chmod(dir_.path().c_str(), 0777);
    // This umask would strip every right of group and others from a file created the usual way.
    const mode_t umask_before = ::umask(077);
    // Gives the permission bits, or 0 if the target cannot be read, which then fails the
    // comparison.
    const auto mode = [&] {
        struct stat st {};
        return ::stat(target_.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    copy_replacing(fixture("mono_8bit.wav"), target_);
    const mode_t made = mode();
    ::chmod(target_.c_str(), 0600);
    // The second copy meets a target of mode 0600. Keeping that mode unchanged would fail here; it
    // has to be widened to match the folder.
    copy_replacing(fixture("mono_8bit.wav"), target_);
    ::umask(umask_before);
    // The folder is 0777, so all may write; the file gets read and write for all but no execute
    // right, hence 0666.
    EXPECT_EQ(made, 0666u);
    EXPECT_EQ(mode(), 0666u);
}

}  // namespace
}  // namespace platform::convert
