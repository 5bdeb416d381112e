/*
 * Empties the localisation tables and creates their one shared instance on first use.
 */
#include "localisation/ez2_mod.h"

namespace localisation {

void Ez2Mod::reset() {
    LocHeader.fill({});
    LocTable.fill({});
    RtfTable.fill({});
}

Ez2Mod& ez2_mod() {
    static Ez2Mod tables;
    return tables;
}

}  // namespace localisation
