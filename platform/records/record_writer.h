// Builds a binary record file in memory: little-endian numbers at their width, strings as a
// 16-bit length and ANSI bytes, dynamic arrays with their header, nothing padded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/dynamic_array.h"

namespace platform::records {

using Bytes = std::vector<uint8_t>;

// The longest string a record can hold, in ANSI bytes.
inline constexpr size_t kMaxStringBytes = 65535;

class RecordWriter {
public:
    void write_u8(uint8_t value);
    void write_i16(int16_t value);
    void write_i32(int32_t value);
    void write_f32(float value);
    void write_f64(double value);
    // A Boolean as the system stores it: 16 bits, -1 or 0.
    void write_boolean(bool value);
    // Raises error 6 when the ANSI form exceeds kMaxStringBytes; nothing is appended then.
    void write_string(std::string_view utf8);

    // A fixed array: its elements alone.
    template <class T>
    void write_fixed(std::span<const T> elements) {
        for (const T& e : elements) write_element(e);
    }
    // A dynamic array: 16-bit dimension count, per dimension the 32-bit element count and the
    // 32-bit lower bound, then the elements, first index fastest.
    template <class T>
    void write_array(const DynamicArray<T>& array) {
        write_array_header(array.dims());
        write_fixed(std::span<const T>(array.elements()));
    }
    void write_array_header(const std::vector<Dimension>& dims);

    void write_element(uint8_t v) { write_u8(v); }
    void write_element(int16_t v) { write_i16(v); }
    void write_element(int32_t v) { write_i32(v); }
    void write_element(float v) { write_f32(v); }
    void write_element(double v) { write_f64(v); }
    void write_element(const std::string& v) { write_string(v); }

    const Bytes& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    Bytes take() { return std::move(bytes_); }

    // Replaces the file whole with what was written (see replace_file).
    void save(const std::filesystem::path& path) const;

private:
    void append(const void* data, size_t n);
    Bytes bytes_;
};

}  // namespace platform::records
