#include "testrun/recording_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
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

// A recording marked as under way at the start is moved to a name of its own beside it,
// numbered when that name is taken, never over a file; without its mark it stays, as a
// recording kept under its temporary name at a test's end does.
TEST(RecordingNameTest, AMarkedRecordingIsKeptUnderANewNameAtTheNextStart) {
    platform::audio::test::TempDir dir("qv_rename_");
    const auto temp = dir.path() / kTempRecordingName;
    std::ofstream(temp) << "kept under its temporary name";
    EXPECT_TRUE(keep_unfinished_recording(temp).left.empty());
    EXPECT_EQ(read(temp), "kept under its temporary name");

    mark_recording(temp);
    std::ofstream(temp) << "cut off";
    const KeptRecording first = keep_unfinished_recording(temp);
    EXPECT_EQ(first.left, temp);
    EXPECT_TRUE(std::regex_match(first.kept.filename().string(),
                                 std::regex(R"(Unfinished recording \d{4}-\d\d-\d\d \d{6}\.wav)")))
        << first.kept;
    EXPECT_EQ(first.kept.parent_path(), dir.path());
    EXPECT_EQ(read(first.kept), "cut off");
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(recording_mark(temp)));
    EXPECT_NE(kept_recording_message(first).find(first.kept.string()), std::string::npos);

    // Another one last written in the same second.
    mark_recording(temp);
    std::ofstream(temp) << "cut off again";
    std::filesystem::last_write_time(temp, std::filesystem::last_write_time(first.kept));
    const KeptRecording second = keep_unfinished_recording(temp);
    EXPECT_EQ(second.kept.filename().string(), first.kept.stem().string() + " (2).wav");
    EXPECT_EQ(read(second.kept), "cut off again");
    EXPECT_EQ(read(first.kept), "cut off");

    // A mark whose recording is gone only goes.
    mark_recording(temp);
    EXPECT_TRUE(keep_unfinished_recording(temp).left.empty());
    EXPECT_FALSE(std::filesystem::exists(recording_mark(temp)));
    EXPECT_EQ(kept_recording_message(KeptRecording{}), "");
}

}  // namespace
}  // namespace testrun
