#include "app/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/user_name.h"
#include "platform/basic/folder_file_mode.h"

namespace app {

ProgramLock::ProgramLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Made as every file the program makes: readable by everyone, so that a reading open
    // locks it too, and writable by whoever may write the folder, so that every user who may
    // use the folder can open and lock it, also where a lock needs a writing open (a network
    // file system). The file holds nothing. O_NOFOLLOW: a link put in its place is not followed.
    fd_ = platform::basic::make_file(file, O_RDWR | O_NOFOLLOW);
    if (fd_ < 0 && errno == EEXIST) {
        // An existing lock file is opened as it stands. One this user may only read
        // (another user's, in a folder both may write) locks all the same.
        fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    }
    const int open_errno = errno;
    if (fd_ < 0 && (open_errno == EACCES || open_errno == EROFS))
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        // The reason the first open gave; a failed reading open adds nothing to it.
        problem_ = file.string() + " cannot be opened: " + std::strerror(open_errno);
        struct stat st {};
        if (open_errno == EACCES && ::lstat(file.c_str(), &st) == 0) blocking_owner_ = user_name(st.st_uid);
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        outcome_ = Outcome::Held;
        // A lock file of this user's that an older run made for this user alone is opened up
        // for the folder's other users too.
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            const mode_t mode = platform::basic::widened_file_mode(st.st_mode, folder);
            if ((st.st_mode & 07777) != mode) {
                [[maybe_unused]] const int changed = ::fchmod(fd_, mode);
            }
        }
    } else if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::Running;
    } else {
        problem_ = file.string() + " cannot be locked: " + std::strerror(errno);
    }
    if (outcome_ != Outcome::Held) {
        ::close(fd_);
        fd_ = -1;
    }
}

ProgramLock::~ProgramLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
