/*
 * Appends fields to one growing byte vector in call order and, on save, hands the whole to
 * replace_file. Numbers pass through put_le as unsigned bit patterns, so the result does not
 * depend on the machine's byte order. Strings and array headers are checked before their first
 * byte is appended, so a refusal leaves the record as it was.
 */
#include "platform/records/record_writer.h"

#include <bit>
#include <cstring>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"

namespace platform::records {

namespace {

// Lowest byte first, the mirror of the reader's get_le: 0x1234 becomes 0x34 0x12.
template <class U>
void put_le(Bytes& out, U value) {
    for (size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void RecordWriter::append(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
}

void RecordWriter::write_u8(uint8_t value) { bytes_.push_back(value); }
void RecordWriter::write_i16(int16_t value) { put_le(bytes_, static_cast<uint16_t>(value)); }
void RecordWriter::write_i32(int32_t value) { put_le(bytes_, static_cast<uint32_t>(value)); }
void RecordWriter::write_f32(float value) { put_le(bytes_, std::bit_cast<uint32_t>(value)); }
void RecordWriter::write_f64(double value) { put_le(bytes_, std::bit_cast<uint64_t>(value)); }
void RecordWriter::write_boolean(bool value) { write_i16(value ? -1 : 0); }

void RecordWriter::write_string(std::string_view utf8) {
    const std::string ansi = to_ansi(utf8);
    // Measured after conversion, because the stored length counts ANSI bytes. The test also
    // protects the 16-bit cast below, which would turn 65536 into 0.
    if (ansi.size() > kMaxStringBytes) {
        basic::raise(basic::err::Overflow, "A text of " + std::to_string(ansi.size()) +
                                               " bytes is too long for a record (at most 65535)");
    }
    put_le(bytes_, static_cast<uint16_t>(ansi.size()));
    append(ansi.data(), ansi.size());
}

void RecordWriter::write_array_header(const std::vector<Dimension>& dims) {
    // The count is stored as a signed 16-bit number, and the reader takes a negative one for
    // damage.
    if (dims.size() > 0x7FFF) basic::raise(basic::err::Overflow, "Too many array dimensions");
    // A loop of its own, so that a bad last dimension is found before the first is written.
    for (const Dimension& d : dims) {
        if (d.count < 0) basic::raise(basic::err::SubscriptOutOfRange, "Negative array element count");
    }
    write_i16(static_cast<int16_t>(dims.size()));
    for (const Dimension& d : dims) {
        write_i32(d.count);
        write_i32(d.lower);
    }
}

void RecordWriter::save(const std::filesystem::path& path) const { replace_file(path, bytes_); }

}  // namespace platform::records
