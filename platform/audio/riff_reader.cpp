/*
 * Walks the chunks of a stdio file, keeping its own copy of the stream position. descend reads the
 * header at the current position and stops at the contents, find_chunk hops from sibling to
 * sibling inside a parent, and ascend goes to what follows a chunk. A set form type means that
 * data_offset lies 12 bytes after the chunk's start instead of 8, so the code that needs the start
 * or end takes 4 back.
 */
#include "platform/audio/riff_reader.h"

#include <cstring>

namespace platform::audio {

namespace {
uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

RiffReader::~RiffReader() { close(); }

bool RiffReader::open(const std::string& path) {
    close();
    if (path.empty()) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        close();
        return false;
    }
    long end = std::ftell(file_);
    // An empty file or a failed ftell gives size 0, and find_chunk then finds nothing.
    file_size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
    std::fseek(file_, 0, SEEK_SET);
    position_ = 0;
    return true;
}

void RiffReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    file_size_ = 0;
    position_ = 0;
}

bool RiffReader::descend(RiffChunk& out) {
    if (!file_) return false;
    uint8_t head[8];
    const uint64_t at = position_;
    // On a short read the position goes back to where it was and `out` stays untouched.
    if (read(head, 8) != 8) {
        seek(at);
        return false;
    }
    RiffChunk c;
    std::memcpy(c.id, head, 4);
    c.size = get32(head + 4);
    c.data_offset = at + 8;
    if (std::memcmp(c.id, "RIFF", 4) == 0 || std::memcmp(c.id, "LIST", 4) == 0) {
        // The form type is counted in the chunk's size, so a size below 4 cannot hold one.
        if (c.size < 4 || read(c.form, 4) != 4) {
            seek(at);
            return false;
        }
        c.data_offset += 4;
    }
    out = c;
    return true;
}

bool RiffReader::find_chunk(const char* id, const RiffChunk& parent, RiffChunk& out) {
    if (!file_) return false;
    // A RIFF chunk at offset 0 with size 36 has data_offset 12, so its end is 12 - 4 + 36 = 44.
    const uint64_t parent_end = (parent.data_offset - (parent.form[0] ? 4 : 0)) + parent.size;
    // A size field that claims more than the file holds is cut to the file's end.
    const uint64_t limit = parent_end < file_size_ ? parent_end : file_size_;
    // The search goes on from the current position, which must be at a chunk header; after a find,
    // ascend past that chunk before searching for the next.
    uint64_t at = position_ < parent.data_offset ? parent.data_offset : position_;
    while (at + 8 <= limit) {
        if (!seek(at)) return false;
        uint8_t head[8];
        if (read(head, 8) != 8) return false;
        const uint32_t size = get32(head + 4);
        if (std::memcmp(head, id, 4) == 0) {
            RiffChunk c;
            std::memcpy(c.id, head, 4);
            c.size = size;
            c.data_offset = at + 8;
            out = c;
            return true;
        }
        // An odd size is followed by a pad byte: size 5 moves on by 8 + 5 + 1 = 14. The sum is
        // 64-bit, so a huge size cannot wrap it.
        at += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}

bool RiffReader::ascend(const RiffChunk& chunk) {
    const uint64_t start = chunk.data_offset - (chunk.form[0] ? 4 : 0);
    return seek(start + chunk.size + (chunk.size & 1));
}

size_t RiffReader::read(void* data, size_t size) {
    if (!file_ || size == 0) return 0;
    size_t n = std::fread(data, 1, size, file_);
    position_ += n;
    return n;
}

bool RiffReader::seek(uint64_t offset) {
    if (!file_) return false;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    position_ = offset;
    return true;
}

}  // namespace platform::audio
