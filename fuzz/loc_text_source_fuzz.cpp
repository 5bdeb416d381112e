// The text table's source as make_tvp_local reads it, then encoded as the tool
// writes TVP_LOCAL.loc; every text it took must survive the code page.
#include <memory>

#include "fuzz/fuzz_support.h"
#include "localisation/loc_file.h"
#include "localisation/loc_text_source.h"
#include "platform/records/ansi_code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto tables = std::make_unique<localisation::Ez2Mod>();
    qv_fuzz::refusal_ok([&] {
        localisation::parse_loc_source(qv_fuzz::as_text(data, size), *tables);
        // A table that was taken goes into the file in the code page without loss.
        for (const auto& rec : tables->LocTable)
            if (platform::records::from_ansi(platform::records::to_ansi(rec.ShownText)) != rec.ShownText)
                __builtin_trap();
        localisation::encode_loc_file(*tables);
    });
    return 0;
}
