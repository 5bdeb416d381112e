// A recording that is not yet in the test database must not be lost for want of its entry.
// A mark in the program's folder says so until its entry is in the file: set beside the
// temporary recording at the test's start (the program may be killed or end before the
// naming), it follows the recording to its chosen name, and one whose entry could not be
// written is set aside under a name of its own, so that the next test's mark cannot replace
// it. The next start enters every marked recording it finds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testrun {

struct RecordingMark {
    std::filesystem::path file;       // the mark itself
    std::filesystem::path recording;  // the recording it speaks for
    std::string test_time;            // its test's date as the window shows it; "" when unknown
};

// The mark of a test recording into recording: "Temp.wav.open" beside it.
std::filesystem::path recording_mark(const std::filesystem::path& recording);
// At the test's start, with the test's date. Without the mark the recording is only
// unprotected at the next start, which is no reason to refuse the test.
void mark_recording(const std::filesystem::path& recording, const std::string& test_time = {});
void unmark_recording(const std::filesystem::path& recording);

// The mark as it stands. A mark of an older run, which names no recording, speaks for the
// recording beside it and dates its test by its own time.
RecordingMark read_mark(const std::filesystem::path& mark);
// The mark now speaks for the recording under its new name. Rewritten in place, within the
// block the mark already holds, so that a full disk (the usual reason its entry fails) does
// not stop it. "" when done, else why not.
std::string redirect_mark(const RecordingMark& mark, const std::filesystem::path& recording);
// Sets the mark aside as "Unentered recording N.open" in its folder (a rename, which a full
// disk allows). The new place, or the old one when it could not be moved.
std::filesystem::path set_mark_aside(const std::filesystem::path& mark);
void remove_mark(const std::filesystem::path& mark);

// Every mark in the program's folder: the test's, then those set aside, oldest first.
std::vector<RecordingMark> marks_in(const std::filesystem::path& folder);

// "19 Dec 2026, 12:36:53" as "2026-12-19 123653", for a file name; nothing when it is not
// such a date.
std::optional<std::string> file_stamp_of_test_time(const std::string& test_time);

}  // namespace testrun
