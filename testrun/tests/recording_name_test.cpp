#include "testrun/recording_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/audio/tests/temp_dir.h"

namespace testrun {
namespace {

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RecordingNameTest, MovesButNeverReplacesAnExistingFile) {
    platform::audio::test::TempDir dir("qv_rename_");
    std::ofstream(dir.file("Temp.wav")) << "the recording";
    std::ofstream(dir.file("old.wav")) << "an older call";

    EXPECT_FALSE(move_without_replacing(dir.file("Temp.wav"), dir.file("old.wav")).empty());
    EXPECT_EQ(read(dir.file("old.wav")), "an older call");
    EXPECT_EQ(read(dir.file("Temp.wav")), "the recording");

    EXPECT_FALSE(move_without_replacing(dir.file("Temp.wav"), dir.path() / "no folder" / "x.wav").empty());
    EXPECT_EQ(read(dir.file("Temp.wav")), "the recording");

    EXPECT_EQ(move_without_replacing(dir.file("Temp.wav"), dir.file("Smith call.wav")), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp.wav")));
    EXPECT_EQ(read(dir.file("Smith call.wav")), "the recording");
}

TEST(RecordingNameTest, TheTemporaryNamesAreRefused) {
    platform::audio::test::TempDir dir("qv_rename_");
    const auto temp = dir.path() / "Temp.wav";
    EXPECT_FALSE(refused_recording_name(temp, temp, dir.path()).empty());
    EXPECT_FALSE(refused_recording_name(dir.path() / "." / "Temp.wav", temp, dir.path()).empty());
    EXPECT_FALSE(refused_recording_name(dir.path() / "TMPemoPlay.Wav", temp, dir.path()).empty());
    EXPECT_EQ(refused_recording_name(dir.path() / "call.wav", temp, dir.path()), "");
}

}  // namespace
}  // namespace testrun
