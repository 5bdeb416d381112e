/*
 * Decodes a record from a byte vector and a position that moves forward through it. The typed
 * reads go through take, which checks the remaining bytes before it hands out a pointer, and
 * get_le then assembles the number whatever the machine's byte order. The bytes carry no type
 * marks, so calls must follow the order in which the fields were written. Array headers are
 * checked before the elements are allocated.
 */
#include "platform/records/record_reader.h"

#include <bit>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"

namespace platform::records {

namespace {

// Lowest byte first: 0x34 0x12 gives 0x34 | 0x12 << 8 = 0x1234. Callers ask for an unsigned type
// and convert the bits to the signed or floating one afterwards.
template <class U>
U get_le(const uint8_t* p) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(U{p[i]} << (8 * i));
    return value;
}

}  // namespace

RecordReader::RecordReader(std::vector<uint8_t> bytes, std::string source)
    : bytes_(std::move(bytes)), source_(std::move(source)) {}

RecordReader RecordReader::from_file(const std::filesystem::path& path) {
    return RecordReader(read_whole_file(path), path.filename().string());
}

void RecordReader::damaged(const std::string& what) const {
    basic::raise(basic::err::InputPastEndOfFile,
                 source_ + " is short or damaged: " + what + " at byte " + std::to_string(pos_) +
                     " of " + std::to_string(bytes_.size()));
}

// Comparing n with the rest, not pos_ + n with the size, cannot wrap for a huge n. On failure the
// position stays where it was; the pointer stays valid as long as bytes_ is unchanged.
const uint8_t* RecordReader::take(size_t n, const char* what) {
    if (n > remaining()) {
        damaged(std::string(what) + " of " + std::to_string(n) + " bytes runs past the end");
    }
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

uint8_t RecordReader::read_u8() { return *take(1, "a byte"); }
int16_t RecordReader::read_i16() { return static_cast<int16_t>(get_le<uint16_t>(take(2, "an integer"))); }
int32_t RecordReader::read_i32() { return static_cast<int32_t>(get_le<uint32_t>(take(4, "a long"))); }
float RecordReader::read_f32() { return std::bit_cast<float>(get_le<uint32_t>(take(4, "a single"))); }
double RecordReader::read_f64() { return std::bit_cast<double>(get_le<uint64_t>(take(8, "a double"))); }
int16_t RecordReader::read_boolean() { return read_i16() != 0 ? -1 : 0; }

std::string RecordReader::read_string() {
    const size_t n = get_le<uint16_t>(take(2, "a string length"));
    const uint8_t* p = take(n, "a string");
    return from_ansi(std::string_view(reinterpret_cast<const char*>(p), n));
}

std::vector<Dimension> RecordReader::read_array_header(const ArrayLimits& limits,
                                                       size_t min_element_bytes) {
    const size_t start = pos_;
    const int16_t count = read_i16();
    // A count of 0 passes even when limits.dimensions asks for a certain number: the array was
    // never dimensioned.
    if (count < 0 || static_cast<size_t>(count) > limits.max_dimensions ||
        (limits.dimensions != 0 && count != 0 && static_cast<size_t>(count) != limits.dimensions)) {
        // Going back first makes the error text name the offset where the header starts.
        pos_ = start;
        damaged("an array of " + std::to_string(count) + " dimensions");
    }
    std::vector<Dimension> dims(static_cast<size_t>(count));
    size_t elements = count == 0 ? 0 : 1;
    for (Dimension& d : dims) {
        d.count = read_i32();
        d.lower = read_i32();
        // The sum is taken in 64 bits: a lower bound of 2147483647 with 2 elements ends at
        // 2147483648, which an int32_t upper bound cannot hold.
        if (d.count < 0 || int64_t{d.lower} + d.count - 1 > INT32_MAX) {
            pos_ = start;
            damaged("an array dimension of " + std::to_string(d.count) + " elements from " +
                    std::to_string(d.lower));
        }
        // Each element takes at least min_element_bytes, so a count the rest of the file
        // cannot hold is damage, found before anything is allocated.
        if (d.count != 0 && elements > remaining() / static_cast<size_t>(d.count)) {
            // SIZE_MAX marks a product too large for the file and stays through later dimensions,
            // unless one has a count of 0, which makes the whole array empty.
            elements = SIZE_MAX;
        } else {
            elements *= static_cast<size_t>(d.count);
        }
    }
    // Dividing keeps the test from overflowing. With strings of at least 2 bytes, 4 remaining
    // bytes allow 2 elements and refuse 3.
    if (elements > limits.max_elements ||
        (min_element_bytes != 0 && elements != 0 && elements > remaining() / min_element_bytes)) {
        pos_ = start;
        damaged("an array of " + (elements == SIZE_MAX ? std::string("too many")
                                                         : std::to_string(elements)) +
                " elements");
    }
    return dims;
}

void RecordReader::skip(size_t n) { take(n, "a field"); }

}  // namespace platform::records
