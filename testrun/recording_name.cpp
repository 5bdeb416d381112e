/*
 * Gives recordings new names without replacing an existing file, and rescues one that a test left
 * unnamed. keep_unfinished_recording takes a mark, moves the temporary recording to a free name
 * through move_without_replacing and points the mark at it; kept_recording_message then words the
 * result. The moves return an empty string on success and the system's error text otherwise, and
 * the callers branch on that.
 */
#include "testrun/recording_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/basic/date_time.h"
#include "platform/basic/folder_file_mode.h"

namespace testrun {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) { return std::strerror(err); }

// Copies into a file that must not exist yet, then removes the source.
std::string copy_exclusive(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return reason(errno);
    const int out = platform::basic::make_file(to, O_WRONLY);
    if (out < 0) {
        // Saved before close, which may change errno.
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
        // write may take fewer bytes than asked, so the rest of the block is sent from done on.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                failure = errno;
                break;
            }
            done += w;
        }
        // The break above leaves only the inner loop; this one ends the copying.
        if (failure) break;
    }
    // The copy must be on disk and closed without error before the source is removed, or a crash
    // could lose both.
    if (!failure && ::fsync(out) != 0) failure = errno;
    if (::close(out) != 0 && !failure) failure = errno;
    ::close(in);
    if (failure) {
        ::unlink(to.c_str());  // ours: made exclusively above
        return reason(failure);
    }
    // If the source cannot be removed, the copy goes again, so the recording stays under its old
    // name alone.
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
    // A taken target ends the move at once. EXDEV means another file system, which a rename cannot
    // reach, so the data is copied. Only errors that can mean the flag is not supported go on to
    // the link below.
    if (err == EEXIST) return reason(err);
    if (err == EXDEV) return copy_exclusive(from, to);
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return reason(err);
    // A file system without the no-replace rename: a second name, then the old one goes.
    if (::link(from.c_str(), to.c_str()) != 0) {
        const int e = errno;
        return e == EXDEV ? copy_exclusive(from, to) : reason(e);
    }
    // Both names now refer to the same data, so dropping the old one loses nothing; if that fails,
    // the new name is withdrawn.
    if (::unlink(from.c_str()) != 0) {
        const int e = errno;
        ::unlink(to.c_str());
        return reason(e);
    }
    return {};
}

std::string refused_recording_name(const fs::path& chosen, const fs::path& temp, const fs::path& program_folder) {
    std::error_code ec;
    // weakly_canonical accepts a name that does not exist yet and resolves links and ".." in the
    // rest, so another spelling of the same path is still caught.
    const fs::path c = fs::weakly_canonical(chosen, ec);
    if (c == fs::weakly_canonical(temp, ec)) return "the recording's own temporary name";
    if (c == fs::weakly_canonical(program_folder / "TMPemoPlay.Wav", ec)) return "the player's temporary file";
    return {};
}

namespace {

// When the recording was last written, local time, "2026-12-19 031405".
std::string written_stamp(const fs::path& file) {
    struct stat st {};
    const platform::basic::DateTime d = ::stat(file.c_str(), &st) == 0 ? platform::basic::local_date_time(st.st_mtim.tv_sec)
                                                                        : platform::basic::now();
    return platform::basic::format_date_time(d, "yyyy-mm-dd HHmmss");
}

}  // namespace

KeptRecording keep_unfinished_recording(const RecordingMark& mark) {
    KeptRecording k;
    std::error_code ec;
    // With the recording gone, its mark has no purpose. The result stays empty, and the message
    // for it is empty too.
    if (!fs::is_regular_file(fs::symlink_status(mark.recording, ec))) {
        remove_mark(mark.file);
        return k;
    }
    k.left = mark.recording;
    k.started = mark.test_time;
    k.mark = mark.file;
    // A recording under a name other than the temporary one was already named and lacks only its
    // entry, so it is not moved and its mark stays.
    if (mark.recording != mark.file.parent_path() / kTempRecordingName) {
        k.kept = mark.recording;
        k.named = true;
        return k;
    }
    // Named after its test's start, as its entry is dated.
    const std::string base =
        "Unfinished recording " + file_stamp_of_test_time(mark.test_time).value_or(written_stamp(mark.recording));
    for (int n = 1; n <= 1000; ++n) {
        const fs::path to =
            mark.recording.parent_path() / (base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".wav");
        // Skips names seen to be taken; one taken between this check and the move comes back as
        // EEXIST, and the loop goes on.
        if (fs::exists(fs::symlink_status(to, ec))) continue;
        k.problem = move_without_replacing(mark.recording, to);
        if (k.problem.empty()) {
            k.kept = to;
            // Should the mark not follow, it would speak for a recording that is gone: it goes.
            if (!redirect_mark(mark, to).empty()) {
                remove_mark(mark.file);
                k.mark.clear();
            }
            return k;
        }
        // The move reports its error as text, so it is compared with the text for EEXIST.
        if (k.problem != reason(EEXIST)) return k;  // the mark stays: the next start tries again
    }
    // All 1000 names were passed over. If each was already seen to exist, problem is still empty,
    // which the message words as every name being taken.
    return k;
}

std::string kept_recording_message(const KeptRecording& k, KeptAt at) {
    if (k.left.empty()) return {};
    if (at == KeptAt::RecordedTestStart) {
        // Tested before kept, because a named recording has kept filled in as well.
        if (k.named) return "The recording \"" + k.kept.string() + "\" was not yet in the test database.";
        if (!k.kept.empty())
            return "The last test's recording was not named, and this test records where it is. That recording is kept as \"" +
                   k.kept.string() + "\".";
        return "The last test's recording \"" + k.left.string() + "\" was not named and could not be given a name of its own (" +
               (k.problem.empty() ? "every name is taken" : k.problem) +
               "). This test is not started, so that it does not record over it: move the recording elsewhere, or switch "
               "Recording off, and start again.";
    }
    if (k.named) return "The recording \"" + k.kept.string() + "\" was not yet in the test database when the program ended last time.";
    if (!k.kept.empty())
        return "The program ended last time before a recorded test's recording was named. That recording is kept as \"" +
               k.kept.string() + "\".";
    return "The program ended last time before a recorded test's recording was named. That recording \"" + k.left.string() +
           "\" could not be given a name of its own (" + (k.problem.empty() ? "every name is taken" : k.problem) +
           "): move it elsewhere before the next recorded test, which records over it.";
}

}  // namespace testrun
