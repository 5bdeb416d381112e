#include "app/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

ProgramLock::ProgramLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // O_CREAT without O_TRUNC: an existing lock file is opened as it stands. One this user may
    // only read (another user's, in a folder both may write) locks all the same.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int open_errno = errno;
    if (fd_ < 0 && (open_errno == EACCES || open_errno == EROFS))
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        // The reason the first open gave; a failed reading open adds nothing to it.
        problem_ = file.string() + " cannot be opened: " + std::strerror(open_errno);
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        outcome_ = Outcome::Held;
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
