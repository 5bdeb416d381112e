/*
 * Writes through a raw descriptor at an offset kept in the object, so seek and tell need no system
 * call. size_ is the furthest extent reached, which lets write charge the shared budget for growth
 * alone and truncate give back what it cuts off. Once closed, the descriptor is -1 and write,
 * seek, truncate and flush fail.
 */
#include "platform/audio/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/basic/folder_file_mode.h"

namespace platform::audio {

std::unique_ptr<RecordFile> RecordFile::create(const std::string& path,
                                               std::shared_ptr<DiskBudget> budget) {
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // Made as every file of the program is: readable by all, writable as its folder is.
    int fd = platform::basic::open_or_make_file(path, O_RDWR | O_TRUNC);
    if (fd < 0) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<RecordFile>(new RecordFile(fd, path, std::move(budget)));
}

RecordFile::RecordFile(int fd, std::string path, std::shared_ptr<DiskBudget> budget)
    : fd_(fd), path_(std::move(path)), budget_(std::move(budget)) {}

RecordFile::~RecordFile() { close(); }

bool RecordFile::write(const void* data, size_t size) {
    if (fd_ < 0) return false;
    size_t allowed = size;
    const bool limited = budget_ && budget_->free_bytes >= 0;
    if (limited) {
        // Growing the file past the budget writes what fits, then fails.
        const uint64_t grow = offset_ + size > size_ ? offset_ + size - size_ : 0;
        // With size_ 100, offset_ 90 and 30 bytes to write, the file grows by 20; with 5 bytes
        // free, 15 are written: 10 over old contents and 5 new.
        if (grow > static_cast<uint64_t>(budget_->free_bytes))
            allowed = size - static_cast<size_t>(grow - static_cast<uint64_t>(budget_->free_bytes));
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < allowed) {
        // pwrite may take fewer bytes than asked, so the loop goes on from what is done; an
        // interrupted call is simply repeated.
        ssize_t n = ::pwrite(fd_, p + done, allowed - done, static_cast<off_t>(offset_ + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Bytes that got through count even when the write as a whole fails, so offset and budget
    // match the file.
    offset_ += done;
    if (offset_ > size_) {
        if (limited) budget_->free_bytes -= static_cast<int64_t>(offset_ - size_);
        size_ = offset_;
    }
    return done == size;
}

bool RecordFile::seek(uint64_t offset) {
    if (fd_ < 0) return false;
    offset_ = offset;
    return true;
}

bool RecordFile::truncate(uint64_t size) {
    if (fd_ < 0) return false;
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
    // An unlimited budget must stay below 0: adding 10 to -1 would turn it into a limit of 9
    // bytes.
    if (budget_ && budget_->free_bytes >= 0 && size < size_)
        budget_->free_bytes += static_cast<int64_t>(size_ - size);
    size_ = size;
    if (offset_ > size) offset_ = size;
    return true;
}

bool RecordFile::flush() { return fd_ >= 0; }  // writes are unbuffered

bool RecordFile::close() {
    if (fd_ < 0) return true;
    int r = ::close(fd_);
    // Cleared even when closing failed, so the descriptor is not closed a second time by the
    // destructor.
    fd_ = -1;
    return r == 0;
}

}  // namespace platform::audio
