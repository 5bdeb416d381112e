// The record reader: fields, strings and arrays in the order the input's own
// bytes choose, as the record files' readers take them, until the end or a
// refusal (error 62).
#include "fuzz/fuzz_support.h"
#include "platform/records/record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::records::RecordReader r(std::vector<uint8_t>(data, data + size), "fuzz");
    qv_fuzz::refusal_ok([&] {
        while (!r.at_end()) {
            switch (r.read_u8() % 10) {
            case 0: r.read_i16(); break;
            case 1: r.read_i32(); break;
            case 2: r.read_f32(); break;
            case 3: r.read_f64(); break;
            case 4: r.read_boolean(); break;
            case 5: r.read_string(); break;
            case 6: r.read_array<int16_t>(); break;
            case 7: r.read_array<std::string>({60, 0, 100000}); break;
            case 8: r.read_array<double>({60, 2, 1u << 20}); break;
            case 9: r.skip(r.read_u8()); break;
            }
        }
    });
    return 0;
}
