#include "localisation/builtin_table.h"

#include "localisation/loc_text_source.h"

namespace localisation {

void load_builtin_tables(Ez2Mod& tables) {
    tables.reset();
    // The same text the build turns into TVP_LOCAL.loc, which refuses a line that does not parse.
    parse_loc_source(builtin_loc_source(), tables);
}

}  // namespace localisation
