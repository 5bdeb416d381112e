// The text table's source as make_tvp_local reads it, then encoded as the tool
// writes TVP_LOCAL.loc.
#include <memory>

#include "fuzz/fuzz_support.h"
#include "localisation/loc_file.h"
#include "localisation/loc_text_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto tables = std::make_unique<localisation::Ez2Mod>();
    qv_fuzz::refusal_ok([&] {
        localisation::parse_loc_source(qv_fuzz::as_text(data, size), *tables);
        localisation::encode_loc_file(*tables);
    });
    return 0;
}
