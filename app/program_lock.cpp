#include "app/program_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace app {

namespace {

// Readable by everyone, so that a reading open locks it too, and writable by whoever may
// write the folder: every user who may use the folder can open and lock it, also where a
// lock needs a writing open (a network file system). The file holds nothing.
mode_t lock_mode(const std::filesystem::path& folder) {
    struct stat st {};
    const mode_t shared = ::stat(folder.c_str(), &st) == 0 ? st.st_mode & (S_IWGRP | S_IWOTH) : 0;
    return S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH | shared;
}

std::string user_name(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "with the number " + std::to_string(uid);
}

}  // namespace

ProgramLock::ProgramLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    const mode_t mode = lock_mode(folder);
    // Made here: its mode is set whatever the umask. O_NOFOLLOW: a link put in its place is
    // not followed.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) {
        [[maybe_unused]] const int rc = ::fchmod(fd_, mode);
    } else if (errno == EEXIST) {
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
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & mode) != mode) {
            [[maybe_unused]] const int changed = ::fchmod(fd_, (st.st_mode & 07777) | mode);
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
