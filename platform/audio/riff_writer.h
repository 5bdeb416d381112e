// Writes nested RIFF chunks: a chunk is created with a provisional size and
// gets its real size (and a pad byte after odd contents) when it is ascended.
// A writer that wants the file readable before then (a recording that may be
// cut short by a killed program) writes the sizes so far after each write.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/record_file.h"

namespace platform::audio {

class RiffWriter {
public:
    explicit RiffWriter(std::unique_ptr<RecordFile> file);
    ~RiffWriter();
    RiffWriter(const RiffWriter&) = delete;
    RiffWriter& operator=(const RiffWriter&) = delete;

    // Writes the chunk header (and the form type when `form` is given).
    bool create_chunk(const char (&id)[5], uint32_t provisional_size, const char* form = nullptr);
    bool write(const void* data, size_t size);
    // Closes the innermost chunk: its size field gets the bytes written in it,
    // and a zero byte follows odd contents.
    bool ascend();
    // Gives every open chunk's size field the bytes written in it so far, leaving the
    // chunks open: a file that is never ascended out of reads whole up to here.
    bool write_sizes_so_far();
    bool flush();

    // Where the next write goes; restoring drops everything written after it.
    uint64_t position() const;
    bool restore(uint64_t position);

    bool close();
    bool is_open() const { return file_ && file_->is_open(); }
    size_t depth() const { return open_chunks_.size(); }

private:
    std::unique_ptr<RecordFile> file_;
    std::vector<uint64_t> open_chunks_;  // file offset of each open chunk's header
};

}  // namespace platform::audio
