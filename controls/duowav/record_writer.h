// Writes capture blocks into a RIFF WAVE file: an 18-byte format chunk, then
// the samples from byte 46. The size fields follow every block written, so a
// recording cut short by a killed program plays to its last whole block. One
// writer serves the process, so one control records at a time. An open recording
// is finished at program exit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/riff_writer.h"
#include "platform/audio/wave_format.h"

namespace controls::duowav {

class RecordWriter {
public:
    enum Op : int32_t { Create = 1, WriteBlock = 3, Close = 4 };

    RecordWriter() = default;
    ~RecordWriter();  // finishes an open recording
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // 0 done; 1 failed (message shown, file closed). Refused while another owner records.
    int32_t create(const void* owner, const std::string& path, const platform::audio::WaveFormat& format);
    // 0 done; 4 failed (no message).
    int32_t write_block(const void* owner, const uint8_t* data, uint32_t bytes);
    // 0 done; 1 failed (message shown, file closed). Sizes cover the good blocks only.
    int32_t close(const void* owner);

    bool is_open_for(const void* owner) const { return writer_ && owner_ == owner; }

private:
    void abandon();

    std::unique_ptr<platform::audio::RiffWriter> writer_;
    const void* owner_ = nullptr;
    uint64_t good_end_ = 0;  // end of the last block written whole
};

RecordWriter& record_writer();

}  // namespace controls::duowav
