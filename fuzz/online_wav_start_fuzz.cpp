// onlineGetWavStart: the first data byte of a WAVE file, as the online analysis asks it.
#include "fuzz/fuzz_support.h"
#include "libs/qv_online/qv_online.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "call.wav", data, size);
    const int32_t start = onlineGetWavStart(path.c_str());
    if (start != -1 && (start < 0 || static_cast<size_t>(start) > size)) __builtin_trap();  // a start outside the file
    return 0;
}
