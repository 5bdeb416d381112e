#include "localisation/builtin_table.h"

#include <algorithm>
#include <memory>

#include "localisation/loc_text_source.h"

namespace localisation {

void load_builtin_tables(Ez2Mod& tables) {
    tables.reset();
    // The same text the build turns into TVP_LOCAL.loc, which refuses a line that does not parse.
    parse_loc_source(builtin_loc_source(), tables);
}

void fill_unreached_from_builtin(Ez2Mod& tables, const LocFileReach& reach) {
    auto builtin = std::make_unique<Ez2Mod>();
    load_builtin_tables(*builtin);
    if (!reach.header) tables.LocHeader = builtin->LocHeader;
    for (int32_t i = std::clamp(reach.texts, 0, kLocTextCount); i < kLocTextCount; ++i)
        tables.LocTable[size_t(i)] = builtin->LocTable[size_t(i)];
    for (int32_t i = std::clamp(reach.documents, 0, kRtfCount); i < kRtfCount; ++i)
        tables.RtfTable[size_t(i)] = builtin->RtfTable[size_t(i)];
}

}  // namespace localisation
