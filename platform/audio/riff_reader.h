// Reads RIFF files chunk by chunk: descend into the outer chunk, find a chunk
// by id inside a parent, read, ascend past a chunk, seek.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::audio {

struct RiffChunk {
    char id[5] = {0, 0, 0, 0, 0};
    char form[5] = {0, 0, 0, 0, 0};  // only for "RIFF" and "LIST"
    uint32_t size = 0;
    uint64_t data_offset = 0;  // first byte after the header (and the form type)
};

class RiffReader {
public:
    RiffReader() = default;
    ~RiffReader();
    RiffReader(const RiffReader&) = delete;
    RiffReader& operator=(const RiffReader&) = delete;

    bool open(const std::string& path);
    void close();
    bool is_open() const { return file_ != nullptr; }
    uint64_t file_size() const { return file_size_; }

    // The chunk at the current position; for "RIFF" and "LIST" the form type too.
    bool descend(RiffChunk& out);
    // Searches `id` from the current position to the end of `parent`, and
    // leaves the position at the start of the found chunk's data.
    bool find_chunk(const char* id, const RiffChunk& parent, RiffChunk& out);
    // Moves past the chunk and its pad byte.
    bool ascend(const RiffChunk& chunk);
    size_t read(void* data, size_t size);
    bool seek(uint64_t offset);
    uint64_t tell() const { return position_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t file_size_ = 0;
    uint64_t position_ = 0;
};

}  // namespace platform::audio
