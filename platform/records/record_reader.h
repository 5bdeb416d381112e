// Reads a binary record file written by RecordWriter. Every length and count is checked
// against the bytes that remain; a short or damaged file raises error 62 with a text that
// names the file and the offset, never a quiet partial result. Bytes after the last record
// read are left alone, so an old tail behind a shorter record does no harm.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/records/dynamic_array.h"

namespace platform::records {

// The system's own bounds on an array read from a file.
struct ArrayLimits {
    size_t max_dimensions = 60;
    // 0: any number of dimensions up to max_dimensions; otherwise exactly this many.
    size_t dimensions = 0;
    size_t max_elements = SIZE_MAX;
};

class RecordReader {
public:
    // source names the data in error texts, usually the file name.
    explicit RecordReader(std::vector<uint8_t> bytes, std::string source = "record");
    // Reads the whole file; a missing file raises error 53.
    static RecordReader from_file(const std::filesystem::path& path);

    uint8_t read_u8();
    int16_t read_i16();
    int32_t read_i32();
    float read_f32();
    double read_f64();
    // A 16-bit Boolean: 0 is false, anything else true (-1).
    int16_t read_boolean();
    // A 16-bit length and that many ANSI bytes, returned as UTF-8.
    std::string read_string();

    template <class T>
    void read_fixed(std::span<T> elements) {
        for (T& e : elements) read_element(e);
    }
    template <class T>
    DynamicArray<T> read_array(const ArrayLimits& limits = {}) {
        DynamicArray<T> array(read_array_header(limits, min_element_size<T>()));
        read_fixed(std::span<T>(array.elements()));
        return array;
    }
    // Checks the header against the limits and the remaining bytes, given the least number of
    // bytes one element can take.
    std::vector<Dimension> read_array_header(const ArrayLimits& limits, size_t min_element_bytes);

    void read_element(uint8_t& v) { v = read_u8(); }
    void read_element(int16_t& v) { v = read_i16(); }
    void read_element(int32_t& v) { v = read_i32(); }
    void read_element(float& v) { v = read_f32(); }
    void read_element(double& v) { v = read_f64(); }
    void read_element(std::string& v) { v = read_string(); }

    void skip(size_t n);
    size_t offset() const { return pos_; }
    size_t size() const { return bytes_.size(); }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool at_end() const { return pos_ == bytes_.size(); }
    const std::string& source() const { return source_; }

private:
    template <class T>
    static constexpr size_t min_element_size() {
        if constexpr (std::is_same_v<T, std::string>) {
            return 2;
        } else {
            return sizeof(T);
        }
    }
    const uint8_t* take(size_t n, const char* what);
    [[noreturn]] void damaged(const std::string& what) const;

    std::vector<uint8_t> bytes_;
    std::string source_;
    size_t pos_ = 0;
};

}  // namespace platform::records
