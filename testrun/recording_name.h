// Giving the test's recording the name the user chose: moved there without ever replacing
// a file that exists (so choosing an existing file cannot destroy it), also across file
// systems. The temporary recording and the player's temporary file are refused as names.
#pragma once

#include <filesystem>
#include <string>

#include "testrun/recording_mark.h"

namespace testrun {

// The temporary recording's name in the program's folder, where every recorded test records.
inline constexpr const char* kTempRecordingName = "Temp.wav";

// "" when from now has the name to (and from is gone); otherwise why not, with from left
// as it was and nothing left at to.
std::string move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Why the chosen name may not be used for the recording at temp ("" when it may).
std::string refused_recording_name(const std::filesystem::path& chosen, const std::filesystem::path& temp,
                                   const std::filesystem::path& program_folder);

struct KeptRecording {
    std::filesystem::path left;  // the marked recording found; empty: none
    std::filesystem::path kept;  // its name now; empty when it could not be moved
    std::string problem;         // why not
    std::string started;         // when its test started, as the window's test date shows it
    std::filesystem::path mark;  // the mark that still speaks for it
    bool named = false;          // it had its chosen name already: only its entry is missing
};

// For a mark found at start-up, or at a recorded test's start: a recording still under the
// temporary name is moved beside itself to "Unfinished recording <date and time its test
// started>.wav", numbered when that name is taken (no file is ever replaced), and the mark
// follows it; a named one stays where it is. The mark stays until the recording's entry is in
// the test database. A mark whose recording is gone only goes.
KeptRecording keep_unfinished_recording(const RecordingMark& mark);
// Where a marked recording is kept: at the program's start, for a run that ended before its
// entry was made, or as a recorded test of the same run starts, whose recording would go
// over one that its naming did not drop (a refused name, a dialog the window manager closed).
enum class KeptAt { ProgramStart, RecordedTestStart };
// What the user is told of it; "" when nothing was left.
std::string kept_recording_message(const KeptRecording& k, KeptAt at = KeptAt::ProgramStart);

}  // namespace testrun
