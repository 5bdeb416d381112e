// A file written beside its target and renamed over it only when every byte is in, so a
// reader of the target (a player that still has it open) sees the old file or the new one,
// never half a file. Dropped without commit(), the partial file is removed. The new file is
// readable by all and writable as its folder is; a target that is there keeps its mode,
// opened up so too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace platform::convert {

class ReplacingFile {
public:
    // Creates the partial file in the target's folder. Raises platform::basic::Error:
    // 76 when the folder does not exist, 70 when it may not be written, 75 otherwise.
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Raises 61 on a full disk, 75 on another failure.
    void write(const void* data, size_t size);
    void seek(uint64_t offset);
    uint64_t size() const { return size_; }
    // Flushes, closes and renames over the target.
    void commit();

    const std::filesystem::path& partial_path() const { return partial_; }

private:
    std::filesystem::path target_;
    std::filesystem::path partial_;
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t offset_ = 0;
};

// Copies source to target through a ReplacingFile: byte for byte, the target replaced
// only when the copy is whole. Raises 53 for a missing source and as above.
void copy_replacing(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace platform::convert
