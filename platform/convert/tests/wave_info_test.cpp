/*
 * Checks that a WAVE file's header is read into the right description and that anything else is
 * refused with an error number and a reason. The accepted files are fixtures covering several
 * encodings, rates and channel counts. The refused ones are made in a temporary folder, one of
 * them by altering a good fixture, so that each fails for a different cause.
 */
#include "platform/convert/wave_info.h"

#include <gtest/gtest.h>

#include <fstream>

#include "convert_fixtures.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/error.h"

namespace platform::convert {
namespace {

using test::fixture;

TEST(WaveInfoTest, DescribesEveryKindOfFixture) {
    struct Case {
        const char* file;
        // Bits as stored in the file, not after decoding: 4 for the two ADPCM kinds, though they
        // decode to wider samples.
        int16_t bits;
        const char* compression;
        int32_t rate;
        int16_t channels;
    };
    for (const Case c : {Case{"own_16bit_stereo.wav", 16, "PCM", 11025, 2}, Case{"mono_8bit.wav", 8, "PCM", 11025, 1},
                         Case{"ima_adpcm.wav", 4, "IMA ADPCM", 11025, 1},
                         Case{"ms_adpcm_stereo.wav", 4, "MS ADPCM", 11025, 2}, Case{"alaw_8k.wav", 8, "A-Law", 8000, 1},
                         Case{"ulaw_8k.wav", 8, "u-Law", 8000, 1}, Case{"cd_44k_stereo.wav", 16, "PCM", 44100, 2}}) {
        SCOPED_TRACE(c.file);
        const WaveInfo info = read_wave_info(fixture(c.file));
        EXPECT_EQ(info.bits_per_sample, c.bits);
        EXPECT_EQ(info.compression, c.compression);
        EXPECT_EQ(info.samples_per_second, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.stereo, c.channels == 2);
        EXPECT_EQ(info.file_length_bytes, file_length(fixture(c.file)));
        EXPECT_GT(info.data_length_bytes, 0);
        // The headers take up space too, so the sound data must be smaller than the whole file.
        EXPECT_LT(info.data_length_bytes, info.file_length_bytes);
        // Being 8-bit mono is not enough: alaw_8k.wav is that too, but it is compressed and runs
        // at 8000 Hz.
        EXPECT_EQ(info.is_player_format(), std::string(c.file) == "mono_8bit.wav");
    }
    // Two seconds of 8-bit mono at 11025 Hz: the data chunk alone.
    EXPECT_EQ(read_wave_info(fixture("mono_8bit.wav")).data_length_bytes, 22050);
}

TEST(WaveInfoTest, RefusesWhatIsNotWaveSoundWithTheReason) {
    audio::test::TempDir dir("qv_convert_");
    const auto text = dir.path() / "notes.wav";
    std::ofstream(text) << "these are not samples, just words in a file";
    const auto aiff = dir.path() / "sound.aiff";
    // Real sound in a container other than WAVE: a file must be refused for its container even
    // when its samples are sound.
    test::write_sound(aiff, 11025, 1, std::vector<float>(2000, 0.1f), SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    // A WAVE whose format tag no converter knows.
    const auto odd = dir.path() / "odd.wav";
    {
        std::vector<uint8_t> w = test::bytes_of(fixture("mono_8bit.wav"));
        // Bytes 20 and 21 hold the format tag, low byte first, so this makes it 0x1234 and leaves
        // the rest of the file intact.
        w[20] = 0x34;
        w[21] = 0x12;
        std::ofstream(odd, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), std::streamsize(w.size()));
    }
    for (const auto& path : {text, aiff, odd}) {
        SCOPED_TRACE(path.string());
        try {
            read_wave_info(path);
            ADD_FAILURE() << "read";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), kBadSoundFile);
            // Only the presence of a reason is checked, not its wording.
            EXPECT_STRNE(e.what(), "");
        }
    }
    try {
        read_wave_info(dir.path() / "missing.wav");
        ADD_FAILURE() << "read";
    } catch (const basic::Error& e) {
        // A missing file has its own number, so a caller can tell it from a file that is there but
        // unusable.
        EXPECT_EQ(e.number(), basic::err::FileNotFound);
    }
    // Unlike read_wave_info, file_length does not raise: a missing file and a folder both count as
    // 0 bytes.
    EXPECT_EQ(file_length(dir.path() / "missing.wav"), 0);
    EXPECT_EQ(file_length(dir.path()), 0);
}

}  // namespace
}  // namespace platform::convert
