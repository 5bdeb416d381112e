#include "platform/basic/folder_file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::basic {

namespace {

constexpr mode_t kEveryoneReads = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

std::filesystem::path folder_of(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// A failure to set the mode (a file system without modes) leaves the file usable for this
// user; errno stays that of the open.
void set_mode(int fd, mode_t mode) {
    const int kept = errno;
    [[maybe_unused]] const int rc = ::fchmod(fd, mode);
    errno = kept;
}

}  // namespace

mode_t folder_file_mode(const std::filesystem::path& folder) {
    struct stat st {};
    const mode_t shared = ::stat(folder.c_str(), &st) == 0 ? st.st_mode & (S_IWGRP | S_IWOTH) : 0;
    return kEveryoneReads | shared;
}

mode_t widened_file_mode(mode_t current, const std::filesystem::path& folder) {
    return (current & 07777) | folder_file_mode(folder);
}

int make_file(const std::filesystem::path& path, int flags) {
    // Made for this user alone first: nobody else opens it before it has its mode.
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) set_mode(fd, folder_file_mode(folder_of(path)));
    return fd;
}

int open_or_make_file(const std::filesystem::path& path, int flags) {
    flags &= ~(O_CREAT | O_EXCL);
    for (;;) {
        const int made = make_file(path, flags);
        if (made >= 0 || errno != EEXIST) return made;
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;  // gone between the two opens: made anew
        if (fd < 0) return fd;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            const mode_t mode = widened_file_mode(st.st_mode, folder_of(path));
            if ((st.st_mode & 07777) != mode) set_mode(fd, mode);
        }
        return fd;
    }
}

}  // namespace platform::basic
