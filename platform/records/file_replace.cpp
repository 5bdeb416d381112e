/*
 * Replaces a file by writing its new bytes to a temporary neighbour and renaming that over it, and
 * reads files whole. Replacement checks the target, creates the temporary, sets its mode, writes,
 * syncs, closes and renames, in that order; a system call that fails after the creation removes
 * the temporary and raises. The temporary lies in the target's own folder because a rename cannot
 * cross filesystems. Reading loops to the end of the file, and the lenient variant turns just the
 * missing-file error into an empty result.
 */
#include "platform/records/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/basic/error.h"
#include "platform/basic/folder_file_mode.h"

namespace platform::records {

namespace {

constexpr int32_t kFileAccessError = 75;  // "Path/File access error"

// Groups errno values into the numbers callers test for. Whatever is not listed, EISDIR for
// example, goes out as 75, with the system's own text in the message.
[[noreturn]] void raise_errno(int e, const std::string& what, const std::filesystem::path& path) {
    int32_t number = kFileAccessError;
    switch (e) {
    case EACCES:
    case EPERM:
    case EROFS: number = basic::err::PermissionDenied; break;
    case ENOENT:
    case ENOTDIR: number = basic::err::PathNotFound; break;
    case ENOSPC:
    case EDQUOT: number = basic::err::DiskFull; break;
    default: break;
    }
    basic::raise(number, what + " " + path.string() + ": " + std::strerror(e));
}

// Owns one descriptor and closes it on every way out, a raise included. It cannot be copied, since
// two owners would close the same number twice; a negative value means nothing is held.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close (which may flush) succeeded.
    bool close() {
        // Forgets the number before closing, so that the destructor does not close it again, even
        // after a failed close, when another open may already have reused it.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::filesystem::path folder_of(const std::filesystem::path& path) {
    // A bare name such as "a.ini" has an empty parent, which cannot be opened as a folder; "."
    // stands for it.
    const auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Opens a new, empty temporary file beside the target, made as every file of the program is
// (readable by all, writable as its folder is).
int create_temporary(const std::filesystem::path& path, std::filesystem::path& temp) {
    // Shared by all threads, so two calls in one process never build the same name until it wraps;
    // the process id keeps processes apart. The first name for "a.ini" in process 12 is
    // ".a.ini.12.0.tmp".
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = folder_of(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                         std::to_string(counter.fetch_add(1)) + ".tmp");
        const int fd = basic::make_file(temp, O_WRONLY);
        // Only a name already taken leads to another try; any other failure returns at once with
        // errno still set for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// write may take fewer bytes than asked, so the pointer and the rest move by what it took: of 10
// bytes, a write of 6 leaves 4 for the next turn. An interrupted call is repeated; another failure
// returns false with errno intact.
bool write_all(int fd, std::span<const uint8_t> bytes) {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    struct stat old_stat {};
    const bool exists = ::stat(path.c_str(), &old_stat) == 0;
    // The rename needs write permission on the folder alone, so without this test a read-only file
    // would be replaced.
    if (exists) {
        if (S_ISDIR(old_stat.st_mode)) raise_errno(EISDIR, "Cannot write", path);
        // A read-only file stays as it is, as it would when written in place.
        if (::access(path.c_str(), W_OK) != 0) raise_errno(errno, "Cannot write", path);
    }

    std::filesystem::path temp;
    Fd fd(create_temporary(path, temp));
    if (fd.get() < 0) raise_errno(errno, "Cannot write", path);

    // The error number is passed in because unlink may overwrite errno before it is reported.
    auto fail = [&](int e) {
        ::unlink(temp.c_str());
        raise_errno(e, "Cannot write", path);
    };
    // The replaced file's mode, opened up to the folder's as every file the program makes.
    if (exists && ::fchmod(fd.get(), basic::widened_file_mode(old_stat.st_mode, folder_of(path))) != 0) fail(errno);
    if (!write_all(fd.get(), bytes)) fail(errno);
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(fd.get()) != 0) fail(errno);
    if (!fd.close()) fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno);

    // Make the rename itself durable; a failure here no longer endangers the data.
    const int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Told apart from the 76 that raise_errno would give, because read_file_if_exists waits
        // for exactly this number.
        if (errno == ENOENT) basic::raise(basic::err::FileNotFound, "File not found: " + path.string());
        raise_errno(errno, "Cannot read", path);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) raise_errno(errno, "Cannot read", path);
    // A directory can be opened read-only, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) raise_errno(EISDIR, "Cannot read", path);

    std::vector<uint8_t> bytes;
    // The size is only a hint; the loop reads to the end even if the file grows meanwhile.
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            raise_errno(errno, "Cannot read", path);
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> read_file_if_exists(const std::filesystem::path& path) {
    try {
        return read_whole_file(path);
    } catch (const basic::Error& e) {
        // A missing folder on the way also gives ENOENT and so counts as absent; other errors pass
        // through.
        if (e.number() == basic::err::FileNotFound) return std::nullopt;
        throw;
    }
}

}  // namespace platform::records
