/*
 * Writes a file under a temporary name in the target's folder and renames it over the target at
 * the end. The constructor makes the partial file, write() and seek() fill it, and commit() puts
 * it in place; the destructor clears up whatever was not committed. The stored partial path
 * doubles as the sign that there is still something to remove. System failures pass through one
 * function that turns errno into the program's error numbers.
 */
#include "platform/convert/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/folder_file_mode.h"

namespace platform::convert {

namespace basic = platform::basic;

namespace {

constexpr int32_t kIoError = 75;

// The cases need no break because raise() does not return. Codes not listed, such as EIO, end as
// 75.
[[noreturn]] void raise_errno(int code, const std::string& what) {
    const std::string text = what + ": " + std::strerror(code);
    switch (code) {
    case ENOENT:
    case ENOTDIR: basic::raise(basic::err::PathNotFound, text);
    case EACCES:
    case EPERM:
    case EROFS: basic::raise(basic::err::PermissionDenied, text);
    case ENOSPC:
    case EDQUOT: basic::raise(basic::err::DiskFull, text);
    default: basic::raise(kIoError, text);
    }
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    // The same folder keeps the later rename within one file system. A target a/b.wav gives
    // a/.b.wav.XXXXXX, and mkstemp writes the real name over the X's in place.
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) raise_errno(errno, "Cannot write in " + folder.string());
    // As every file of the program: readable by all, writable as the folder is; a target that
    // is there keeps its mode, opened up so too.
    struct stat old {};
    // mkstemp makes the file for its owner alone, so the mode has to be set explicitly; fchmod is
    // not subject to the umask.
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? basic::widened_file_mode(old.st_mode, folder)
                                                             : basic::folder_file_mode(folder);
    [[maybe_unused]] const int moded = ::fchmod(fd, mode);
    partial_ = pattern;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // The destructor does not run when a constructor throws, so the descriptor and the file
        // are cleared here, with errno saved before those calls can change it.
        const int code = errno;
        ::close(fd);
        std::filesystem::remove(partial_);
        raise_errno(code, "Cannot write " + partial_.string());
    }
}

ReplacingFile::~ReplacingFile() {
    if (file_) std::fclose(file_);
    if (!partial_.empty()) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove(partial_, ec);
    }
}

void ReplacingFile::write(const void* data, size_t size) {
    if (size == 0) return;
    if (std::fwrite(data, 1, size, file_) != size) raise_errno(errno ? errno : EIO, "Cannot write " + target_.string());
    offset_ += size;
    // Rewriting earlier bytes does not grow the size: after 1044 bytes, a seek to 0 and a write of
    // 44 leave size_ at 1044.
    if (offset_ > size_) size_ = offset_;
}

void ReplacingFile::seek(uint64_t offset) {
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) raise_errno(errno, "Cannot seek in " + target_.string());
    offset_ = offset;
}

// Must be the last call, as no stream is left to write to afterwards.
void ReplacingFile::commit() {
    std::FILE* f = file_;
    // Cleared first so that the destructor cannot close the stream a second time if a step below
    // raises.
    file_ = nullptr;
    errno = 0;
    // The data is forced to disk before the rename, so the target's name does not come to stand
    // for bytes not yet written out.
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    const int code = errno;
    if (std::fclose(f) != 0 || !flushed) raise_errno(code ? code : EIO, "Cannot write " + target_.string());
    if (std::rename(partial_.c_str(), target_.c_str()) != 0)
        raise_errno(errno, "Cannot replace " + target_.string());
    // Only now is there nothing to remove; a failure above leaves the path set for the destructor.
    partial_.clear();
}

void copy_replacing(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::ifstream in(source, std::ios::binary);
    // Checked before the ReplacingFile exists, so a missing source creates no partial file.
    if (!in) basic::raise(basic::err::FileNotFound, "Cannot read " + source.string());
    ReplacingFile out(target);
    std::vector<char> block(1 << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read is usually short and ends the loop: 150000 bytes come as 65536, 65536 and
        // 18928. A final count of 0 is ignored by write().
        out.write(block.data(), static_cast<size_t>(in.gcount()));
    }
    // The loop ends alike at the end of the file and on a read error; bad() tells the error apart
    // and keeps half a copy from being committed.
    if (in.bad()) basic::raise(kIoError, "Cannot read " + source.string());
    out.commit();
}

}  // namespace platform::convert
