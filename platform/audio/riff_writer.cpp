/*
 * Appends chunks to a RecordFile and keeps a stack of the header offsets of those still open.
 * create_chunk pushes an offset, and ascend pops the innermost after going back to fill in its
 * size. Sizes are worked out from file offsets, not from counted writes, so an outer chunk covers
 * its inner chunks with their headers and pad bytes. Both functions that fill in sizes return to
 * the end, where the next write belongs.
 */
#include "platform/audio/riff_writer.h"

#include <cstring>

namespace platform::audio {

namespace {
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

RiffWriter::RiffWriter(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}

RiffWriter::~RiffWriter() = default;

bool RiffWriter::create_chunk(const char (&id)[5], uint32_t provisional_size, const char* form) {
    if (!is_open()) return false;
    uint8_t head[12];
    std::memcpy(head, id, 4);
    put32(head + 4, provisional_size);
    size_t n = 8;
    if (form) {
        std::memcpy(head + 8, form, 4);
        n = 12;
    }
    const uint64_t at = file_->tell();
    if (!file_->write(head, n)) return false;
    // Pushed only once the header is written, so a failed create leaves no open chunk behind.
    open_chunks_.push_back(at);
    return true;
}

bool RiffWriter::write(const void* data, size_t size) {
    if (!is_open()) return false;
    return file_->write(data, size);
}

bool RiffWriter::ascend() {
    if (!is_open() || open_chunks_.empty()) return false;
    const uint64_t head = open_chunks_.back();
    const uint64_t end = file_->tell();
    // The 8 header bytes are not counted but a form type is: a RIFF chunk at 0 that ends at 44
    // gets size 36.
    const uint64_t size = end - head - 8;
    if (size > UINT32_MAX) return false;
    // The pad byte is not in the chunk's own size: 3 bytes of contents take 4 in the file, and the
    // field says 3.
    if (size & 1) {
        const uint8_t pad = 0;
        if (!file_->write(&pad, 1)) return false;
    }
    const uint64_t after = file_->tell();
    uint8_t field[4];
    put32(field, static_cast<uint32_t>(size));
    if (!file_->seek(head + 4) || !file_->write(field, 4) || !file_->seek(after)) return false;
    open_chunks_.pop_back();
    return true;
}

bool RiffWriter::write_sizes_so_far() {
    if (!is_open()) return false;
    const uint64_t end = file_->tell();
    // Outermost first: should the program end between two of these writes, the RIFF
    // chunk covers a little more than its data chunk says, which every reader accepts.
    bool ok = true;
    for (const uint64_t head : open_chunks_) {
        const uint64_t size = end - head - 8;
        if (size > UINT32_MAX) {
            ok = false;
            break;
        }
        uint8_t field[4];
        put32(field, static_cast<uint32_t>(size));
        if (!file_->seek(head + 4) || !file_->write(field, 4)) {
            ok = false;
            break;
        }
    }
    // The seek comes first in the expression, so the position returns to the end even when a size
    // could not be written.
    return file_->seek(end) && ok;
}

bool RiffWriter::flush() { return is_open() && file_->flush(); }

uint64_t RiffWriter::position() const { return file_ ? file_->tell() : 0; }

bool RiffWriter::restore(uint64_t position) {
    if (!is_open()) return false;
    // The stack of open chunks is left as it is, so the position must not lie before the end of an
    // open chunk's header.
    return file_->truncate(position) && file_->seek(position);
}

bool RiffWriter::close() {
    if (!file_) return true;
    const bool ok = file_->close();
    file_.reset();
    // Chunks still open keep the size last written in their header; ascend out of them first to
    // give them their final one.
    open_chunks_.clear();
    return ok;
}

}  // namespace platform::audio
