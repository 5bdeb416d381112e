// Putting the card back. While a restore record runs, the device layer keeps, for every
// control written through it, its values before the first write (every channel or item),
// the values it held after the last one and the values of the write under way, and keeps
// that list in a small restore file written whole before each write that changes what it
// holds. Putting back writes the first values again when the control holds one of those
// three; otherwise someone else changed it since, and it is left and traced. The file
// outlives a crash, so the next start can put back what a killed run left changed, also
// when the run was killed between a write and its save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::mixer {

inline constexpr const char* kRestoreFileName = "MixerRestore.txt";

struct PutBack {
    int restored = 0;         // controls written back
    int already_back = 0;     // already as they were before the first change: nothing to write
    int left_changed = 0;     // changed by someone else since: left as they are
    int other_card = 0;       // entries naming a device or control this system lacks
    std::vector<std::string> trace;  // one line per control left alone
    std::string problem;      // a restore file that could not be read or removed
};

// Starts a record kept in file (its folder must exist); a record already running goes on
// with the new file.
void start_restore_record(const std::filesystem::path& file);
bool restore_record_running();
// Why the last write of the running record's file failed; empty once one goes through. A
// record whose file cannot be written cannot put the card back after a crash.
std::string restore_record_problem();
// What the user is told of such a problem.
std::string restore_problem_message(const std::string& problem);
// Told the message once each time the running record's file stops being written: at the
// first failing write after one that went through (or after the start). Empty: not told.
void set_restore_problem_listener(std::function<void(const std::string& message)> tell);
// Puts back what the running record holds, ends it and removes its file.
PutBack put_back_changes();
// Puts back what a file left by an earlier run holds and removes it; nothing when there is
// no such file.
PutBack put_back_from_file(const std::filesystem::path& file);
// Ends the record without putting anything back (the file stays).
void stop_restore_record();

}  // namespace platform::mixer
