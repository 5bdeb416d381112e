#include "testrun/recording_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/basic/date_time.h"

namespace testrun {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

// Copies into a file that must not exist yet, then removes the source.
std::string copy_exclusive(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return reason(errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return reason(e);
    }
    char buf[1 << 16];
    int failure = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                failure = errno;
                break;
            }
            done += w;
        }
        if (failure) break;
    }
    if (!failure && ::fsync(out) != 0) failure = errno;
    if (::close(out) != 0 && !failure) failure = errno;
    ::close(in);
    if (failure) {
        ::unlink(to.c_str());  // ours: made exclusively above
        return reason(failure);
    }
    if (::unlink(from.c_str()) != 0) {
        const int e = errno;
        ::unlink(to.c_str());
        return reason(e);
    }
    return {};
}

}  // namespace

std::string move_without_replacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int err = errno;
    if (err == EEXIST) return reason(err);
    if (err == EXDEV) return copy_exclusive(from, to);
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return reason(err);
    // A file system without the no-replace rename: a second name, then the old one goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        const int e = errno;
        return e == EXDEV ? copy_exclusive(from, to) : reason(e);
    }
    if (::unlink(from.c_str()) != 0) {
        const int e = errno;
        ::unlink(to.c_str());
        return reason(e);
    }
    return {};
}

std::string refused_recording_name(const fs::path& chosen, const fs::path& temp, const fs::path& program_folder) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(chosen, ec);
    if (c == fs::weakly_canonical(temp, ec)) return "the recording's own temporary name";
    if (c == fs::weakly_canonical(program_folder / "TMPemoPlay.Wav", ec)) return "the player's temporary file";
    return {};
}

fs::path recording_mark(const fs::path& recording) { return fs::path(recording.string() + ".open"); }

void mark_recording(const fs::path& recording) {
    // Without the mark the recording is only unprotected at the next start, which is no
    // reason to refuse the test.
    std::ofstream(recording_mark(recording), std::ios::trunc) << "A test records into " << recording.filename().string()
                                                              << ".\n";
}

void unmark_recording(const fs::path& recording) {
    std::error_code ec;
    fs::remove(recording_mark(recording), ec);
}

namespace {

// When the recording was last written, local time, "2026-12-19 031405".
std::string written_stamp(const fs::path& file) {
    struct stat st {};
    const platform::basic::DateTime d = ::stat(file.c_str(), &st) == 0 ? platform::basic::local_date_time(st.st_mtim.tv_sec)
                                                                        : platform::basic::now();
    return platform::basic::format_date_time(d, "yyyy-mm-dd HHmmss");
}

// When the test that records into it started: its mark is written then.
std::string started_stamp(const fs::path& recording) {
    struct stat st {};
    if (::stat(recording_mark(recording).c_str(), &st) != 0) return {};
    return platform::basic::format_date_time(platform::basic::local_date_time(st.st_mtim.tv_sec),
                                             platform::basic::kLongStampPattern);
}

}  // namespace

KeptRecording keep_unfinished_recording(const fs::path& recording) {
    KeptRecording k;
    std::error_code ec;
    if (!fs::exists(recording_mark(recording), ec)) return k;
    if (!fs::is_regular_file(fs::symlink_status(recording, ec))) {
        unmark_recording(recording);
        return k;
    }
    k.left = recording;
    k.started = started_stamp(recording);
    const std::string base = "Unfinished recording " + written_stamp(recording);
    for (int n = 1; n <= 1000; ++n) {
        const fs::path to =
            recording.parent_path() / (base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".wav");
        if (fs::exists(fs::symlink_status(to, ec))) continue;
        k.problem = move_without_replacing(recording, to);
        if (k.problem.empty()) {
            k.kept = to;
            unmark_recording(recording);
            return k;
        }
        if (k.problem != reason(EEXIST)) return k;  // the mark stays: the next start tries again
    }
    return k;
}

std::string kept_recording_message(const KeptRecording& k) {
    if (k.left.empty()) return {};
    if (!k.kept.empty())
        return "The program ended during a recorded test last time. That test's recording is kept as \"" +
               k.kept.string() + "\".";
    return "The program ended during a recorded test last time. That test's recording \"" + k.left.string() +
           "\" could not be given a name of its own (" + (k.problem.empty() ? "every name is taken" : k.problem) +
           "): move it elsewhere before the next recorded test, which records over it.";
}

}  // namespace testrun
