/*
 * Writes, reads, renames and lists small text files that each name a recording and its test's
 * date. The text goes out as key lines through write_in_place, and read_mark takes it back,
 * filling gaps from the mark's own name and file time. The file name tells the two kinds of mark
 * apart, and set_aside_number makes that decision for reading, renaming and listing alike. Nothing
 * is held in memory between calls: the folder is the only state.
 */
#include "testrun/recording_mark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/basic/date_time.h"
#include "platform/basic/folder_file_mode.h"
#include "testrun/recording_name.h"

namespace testrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkSuffix = ".open";
constexpr const char* kSetAsidePrefix = "Unentered recording ";
constexpr const char* kRecordingKey = "recording=";
constexpr const char* kTestTimeKey = "test time=";

std::string mark_text(const std::string& note, const fs::path& recording, const std::string& test_time) {
    std::string text = note + "\n" + kRecordingKey + recording.string() + "\n";
    // An unknown date leaves its line out, so read_mark falls back on the mark's file time.
    if (!test_time.empty()) text += kTestTimeKey + test_time + "\n";
    return text;
}

// Writes text over the start of the file and cuts it there. A file that is not there yet is
// made.
std::string write_in_place(const fs::path& file, const std::string& text) {
    // Opened without O_TRUNC, so the file keeps its old text and space until the new text lies
    // over it.
    int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = platform::basic::make_file(file, O_WRONLY);
    if (fd < 0) return std::strerror(errno);
    int failure = 0;
    for (size_t done = 0; done < text.size() && !failure;) {
        // The offset is explicit, so a short write continues at done, and an interrupted one
        // repeats the same bytes.
        const ssize_t w = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (w < 0 && errno != EINTR) failure = errno;
        if (w > 0) done += static_cast<size_t>(w);
    }
    // Cut only once the whole text is written; without this, the end of a longer old text would
    // remain after the new one.
    if (!failure && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) failure = errno;
    if (!failure && ::fsync(fd) != 0) failure = errno;
    // The file is closed after a failure too, but the first error is the one reported.
    if (::close(fd) != 0 && !failure) failure = errno;
    return failure ? std::strerror(failure) : std::string();
}

// The mark's own time, as the window writes a test's date.
std::string written_as_test_time(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return platform::basic::format_date_time(platform::basic::local_date_time(st.st_mtim.tv_sec),
                                             platform::basic::kLongStampPattern);
}

// The number of a set-aside mark's name, 0 for any other name.
int set_aside_number(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = kSetAsidePrefix;
    if (!name.starts_with(prefix) || !name.ends_with(kMarkSuffix)) return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - std::strlen(kMarkSuffix));
    // At most six digits keeps stoi within int. "Unentered recording 12.open" gives 12, while a
    // number of 0 counts as no set-aside mark.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return 0;
    return std::stoi(digits);
}

}  // namespace

fs::path recording_mark(const fs::path& recording) { return fs::path(recording.string() + kMarkSuffix); }

void mark_recording(const fs::path& recording, const std::string& test_time) {
    std::error_code ec;
    // With the old mark removed first, a failed write cannot leave an earlier test's text standing
    // for this recording.
    fs::remove(recording_mark(recording), ec);
    write_in_place(recording_mark(recording),
                   mark_text("A test records into " + recording.filename().string() + ".", recording, test_time));
}

void unmark_recording(const fs::path& recording) { remove_mark(recording_mark(recording)); }

void remove_mark(const fs::path& mark) {
    std::error_code ec;
    fs::remove(mark, ec);
}

RecordingMark read_mark(const fs::path& mark) {
    RecordingMark m;
    m.file = mark;
    std::ifstream in(mark, std::ios::binary);
    // The first of each: a rewrite cut short by a crash leaves the old text's end behind.
    for (std::string line; std::getline(in, line);) {
        // A key with nothing after it counts as not found, so a later line can still fill the
        // field.
        if (m.recording.empty() && line.starts_with(kRecordingKey)) m.recording = line.substr(std::strlen(kRecordingKey));
        if (m.test_time.empty() && line.starts_with(kTestTimeKey)) m.test_time = line.substr(std::strlen(kTestTimeKey));
    }
    const std::string name = mark.filename().string();
    // "Temp.wav.open" yields "Temp.wav" in the same folder. A set-aside name holds only a number,
    // so there the recording stays empty.
    if (m.recording.empty() && name.ends_with(kMarkSuffix) && set_aside_number(mark) == 0)
        m.recording = mark.parent_path() / name.substr(0, name.size() - std::strlen(kMarkSuffix));
    if (m.test_time.empty()) m.test_time = written_as_test_time(mark);
    return m;
}

std::string redirect_mark(const RecordingMark& mark, const fs::path& recording) {
    // The date is written out even when read_mark took it from the mark's file time, because this
    // write changes that time.
    return write_in_place(mark.file,
                          mark_text("A recording not yet in the test database.", recording, mark.test_time));
}

fs::path set_mark_aside(const fs::path& mark) {
    if (set_aside_number(mark) > 0) return mark;  // aside already
    const fs::path folder = mark.parent_path();
    int next = 1;
    std::error_code ec;
    // Numbering goes on above the highest one present, so 3 and 7 lead to 8 and the gap is not
    // refilled; the numbers thus keep the order of setting aside. A folder that cannot be read
    // leaves 1.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) next = std::max(next, set_aside_number(e.path()) + 1);
    for (int n = next; n < next + 1000; ++n) {
        const fs::path to = folder / (kSetAsidePrefix + std::to_string(n) + kMarkSuffix);
        // Never over another mark.
        if (::renameat2(AT_FDCWD, mark.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
        // EEXIST means the number is taken, so the next one is tried; another error would not go
        // away with a new number.
        if (errno != EEXIST) break;
    }
    return mark;
}

std::vector<RecordingMark> marks_in(const fs::path& folder) {
    std::vector<RecordingMark> marks;
    std::error_code ec;
    const fs::path own = recording_mark(folder / kTempRecordingName);
    // symlink_status does not follow links, so a link under the mark's name is passed over.
    if (fs::is_regular_file(fs::symlink_status(own, ec))) marks.push_back(read_mark(own));
    std::vector<std::pair<int, fs::path>> aside;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (const int n = set_aside_number(e.path()); n > 0 && e.is_regular_file(ec) && !e.is_symlink(ec))
            aside.emplace_back(n, e.path());
    // Sorting by number puts 2 before 10, which sorting by file name would not.
    std::sort(aside.begin(), aside.end());
    for (const auto& [n, file] : aside) marks.push_back(read_mark(file));
    return marks;
}

std::optional<std::string> file_stamp_of_test_time(const std::string& test_time) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    char month[4] = {};
    // %n is not counted in the six results. It stores how many characters were read, so text after
    // the seconds makes the lengths differ and the date is refused.
    if (std::sscanf(test_time.c_str(), "%2d %3s %4d, %2d:%2d:%2d%n", &day, month, &year, &hour, &minute, &second,
                    &used) != 6 ||
        static_cast<size_t>(used) != test_time.size())
        return std::nullopt;
    const auto it = std::find_if(kMonths.begin(), kMonths.end(), [&](const char* m) { return std::strcmp(m, month) == 0; });
    if (it == kMonths.end()) return std::nullopt;
    platform::basic::DateTime d;
    d.year = year;
    d.month = static_cast<int>(it - kMonths.begin()) + 1;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return platform::basic::format_date_time(d, "yyyy-mm-dd HHmmss");
}

}  // namespace testrun
