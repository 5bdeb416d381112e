// What an end that waited for nobody lost (a signal, a log-out, a display that went away),
// kept in the program's folder for the next start, which shows it in a box: the user may not
// have been at the screen, and a box then would have held the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace mainwindow {

struct StartupNote;

inline constexpr const char* kLastRunLossesFileName = "LostAtLastEnd.txt";

enum class UnattendedEnd { AskedToEnd, DisplayGone };

// Keeps the end's account (what it names as lost) for the next start, after one kept before
// whose box nobody has answered yet; "" when it was written, else why not.
std::string keep_for_next_start(const std::filesystem::path& folder, UnattendedEnd how, const std::string& lost);

// The note of the kept account, in a box; the file goes once the box is answered. None (empty
// text) without one.
StartupNote last_run_losses_note(const std::filesystem::path& folder);

namespace lastruntext {
constexpr int32_t Strip = 500;        // the caption strip's line
constexpr int32_t Head = 501;         // the box's first line
constexpr int32_t AskedToEnd = 502;   // how the last run ended
constexpr int32_t DisplayGone = 503;
constexpr int32_t NotRemoved = 504;   // the file stays, and the box comes again
}  // namespace lastruntext

}  // namespace mainwindow
