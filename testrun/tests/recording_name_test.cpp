#include "testrun/recording_name.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/audio/tests/temp_dir.h"
#include "testrun/recording_mark.h"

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

// In a folder several users share, the mark is one that every user's run may rewrite,
// whatever the umask.
TEST(RecordingNameTest, TheMarkIsMadeWritableAsItsFolderIs) {
    platform::audio::test::TempDir dir("qv_rename_");
    ::chmod(dir.path().c_str(), 0777);
    const mode_t umask_before = ::umask(077);
    const auto temp = dir.path() / "Temp.wav";
    mark_recording(temp, "20 Dec 2026, 08:00:00");
    ::umask(umask_before);
    struct stat st {};
    ASSERT_EQ(::stat(recording_mark(temp).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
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
// named after its test's start (as its entry is dated), numbered when that name is taken,
// never over a file; its mark follows it until the entry is made. Without its mark it
// stays, as a recording kept under its temporary name at a test's end does.
TEST(RecordingNameTest, AMarkedRecordingIsKeptUnderANewNameAtTheNextStart) {
    platform::audio::test::TempDir dir("qv_rename_");
    const auto temp = dir.path() / kTempRecordingName;
    const std::string started = "19 Dec 2026, 12:36:53";
    std::ofstream(temp) << "kept under its temporary name";
    EXPECT_TRUE(marks_in(dir.path()).empty());
    EXPECT_EQ(read(temp), "kept under its temporary name");

    mark_recording(temp, started);
    std::ofstream(temp) << "cut off";
    ASSERT_EQ(marks_in(dir.path()).size(), 1u);
    const KeptRecording first = keep_unfinished_recording(marks_in(dir.path())[0]);
    EXPECT_EQ(first.left, temp);
    EXPECT_EQ(first.kept, dir.path() / "Unfinished recording 2026-12-19 123653.wav");
    EXPECT_EQ(first.started, started);
    EXPECT_FALSE(first.named);
    EXPECT_EQ(read(first.kept), "cut off");
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_NE(kept_recording_message(first).find(first.kept.string()), std::string::npos);
    // The mark now speaks for the kept recording, with its test's date, until it is entered.
    ASSERT_EQ(first.mark, recording_mark(temp));
    EXPECT_EQ(read_mark(first.mark).recording, first.kept);
    EXPECT_EQ(read_mark(first.mark).test_time, started);
    remove_mark(first.mark);

    // Another one of a test that started in the same second.
    mark_recording(temp, started);
    std::ofstream(temp) << "cut off again";
    const KeptRecording second = keep_unfinished_recording(marks_in(dir.path())[0]);
    EXPECT_EQ(second.kept.filename().string(), first.kept.stem().string() + " (2).wav");
    EXPECT_EQ(read(second.kept), "cut off again");
    EXPECT_EQ(read(first.kept), "cut off");

    // Set aside, the mark of a named recording whose entry failed stays beside the next
    // test's; the recording keeps its name.
    const std::filesystem::path aside = set_mark_aside(second.mark);
    EXPECT_EQ(aside.filename(), "Unentered recording 1.open");
    EXPECT_EQ(set_mark_aside(aside), aside);
    mark_recording(temp, "20 Dec 2026, 08:00:00");
    const std::vector<RecordingMark> both = marks_in(dir.path());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].file, recording_mark(temp));
    EXPECT_EQ(both[1].file, aside);
    const KeptRecording named = keep_unfinished_recording(both[1]);
    EXPECT_TRUE(named.named);
    EXPECT_EQ(named.kept, second.kept);
    EXPECT_EQ(named.started, started);
    EXPECT_EQ(read(second.kept), "cut off again");

    // A mark whose recording is gone only goes.
    EXPECT_TRUE(keep_unfinished_recording(both[0]).left.empty());
    EXPECT_FALSE(std::filesystem::exists(recording_mark(temp)));
    EXPECT_EQ(kept_recording_message(KeptRecording{}), "");
}

// A mark an older run left says only that a test records into the file beside it: it
// speaks for that file, its test dated by the mark's own time.
TEST(RecordingNameTest, AnOlderRunsMarkSpeaksForTheRecordingBesideIt) {
    platform::audio::test::TempDir dir("qv_rename_");
    const auto temp = dir.path() / kTempRecordingName;
    std::ofstream(recording_mark(temp)) << "A test records into Temp.wav.\n";
    const RecordingMark m = read_mark(recording_mark(temp));
    EXPECT_EQ(m.recording, temp);
    EXPECT_TRUE(file_stamp_of_test_time(m.test_time).has_value()) << m.test_time;
    EXPECT_EQ(file_stamp_of_test_time("05 Jan 2027, 09:04:03"), "2027-01-05 090403");
    EXPECT_EQ(file_stamp_of_test_time("5 Foo 2027, 09:04:03"), std::nullopt);
}

}  // namespace
}  // namespace testrun
