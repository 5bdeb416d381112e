// The default English text table, built into the program from the same source as the
// TVP_LOCAL.loc the build writes. It serves when no table file reads whole, so that a damaged
// or missing file never leaves the windows without their words.
#pragma once

#include <string_view>

#include "localisation/ez2_mod.h"

namespace localisation {

// The source text of the default table (tvp_local_en.txt), as the build found it.
std::string_view builtin_loc_source();

// Replaces the tables whole with the default table's.
void load_builtin_tables(Ez2Mod& tables);

}  // namespace localisation
