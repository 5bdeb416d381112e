// TVP_LOCAL.loc as the localisation service loads it, then written again from
// what was read.
#include <memory>

#include "fuzz/fuzz_support.h"
#include "localisation/loc_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "TVP_LOCAL.loc", data, size);
    auto tables = std::make_unique<localisation::Ez2Mod>();
    localisation::load_loc_file(path, *tables);
    qv_fuzz::refusal_ok([&] { localisation::encode_loc_file(*tables); });
    return 0;
}
