// A file that a recording is written to: create (replacing), write, seek,
// truncate, close. An optional shared disk budget makes writes fail as on a
// full disk once it is spent (the simulated card uses it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

struct DiskBudget {
    int64_t free_bytes = -1;  // below 0: unlimited
};

class RecordFile {
public:
    // nullptr when the file cannot be created; errno then says why.
    static std::unique_ptr<RecordFile> create(const std::string& path,
                                              std::shared_ptr<DiskBudget> budget = nullptr);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // All or nothing from the caller's view: false when not every byte was written.
    bool write(const void* data, size_t size);
    bool seek(uint64_t offset);
    uint64_t tell() const { return offset_; }
    uint64_t size() const { return size_; }
    bool truncate(uint64_t size);
    bool flush();
    bool close();
    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    RecordFile(int fd, std::string path, std::shared_ptr<DiskBudget> budget);
    int fd_;
    std::string path_;
    std::shared_ptr<DiskBudget> budget_;
    uint64_t offset_ = 0;
    uint64_t size_ = 0;
};

}  // namespace platform::audio
