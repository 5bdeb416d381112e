// Giving the test's recording the name the user chose: moved there without ever replacing
// a file that exists (so choosing an existing file cannot destroy it), also across file
// systems. The temporary recording and the player's temporary file are refused as names.
#pragma once

#include <filesystem>
#include <string>

namespace testrun {

// The temporary recording's name in the program's folder, where every recorded test records.
inline constexpr const char* kTempRecordingName = "Temp.wav";

// "" when from now has the name to (and from is gone); otherwise why not, with from left
// as it was and nothing left at to.
std::string move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Why the chosen name may not be used for the recording at temp ("" when it may).
std::string refused_recording_name(const std::filesystem::path& chosen, const std::filesystem::path& temp,
                                   const std::filesystem::path& program_folder);

// A test's recording that never reached its naming (the program was killed, or ended during
// the test) must not be recorded over by the next test. A mark beside the temporary
// recording, set at the test's start and taken away once the recording was offered a name,
// tells the next start that the recording there is such a one.
std::filesystem::path recording_mark(const std::filesystem::path& recording);
void mark_recording(const std::filesystem::path& recording);
void unmark_recording(const std::filesystem::path& recording);

struct KeptRecording {
    std::filesystem::path left;  // the marked recording found; empty: none
    std::filesystem::path kept;  // its new name; empty when it could not be moved
    std::string problem;         // why not
    std::string started;         // when its test started, as the window's test date shows it
};

// At start-up: a marked recording is moved beside itself to "Unfinished recording <date and
// time it was last written>.wav", numbered when that name is taken (no file is ever
// replaced), and its mark goes. A mark whose recording is gone only goes.
KeptRecording keep_unfinished_recording(const std::filesystem::path& recording);
// What the user is told of it; "" when nothing was left.
std::string kept_recording_message(const KeptRecording& k);

}  // namespace testrun
