// The default English text table, built into the program from the same source as the
// TVP_LOCAL.loc the build writes. It gives what no table file does, so that a damaged or
// missing file never leaves the windows without their words: every entry when no file could
// be read, and the entries after the point where a file ends early.
#pragma once

#include <string_view>

#include "localisation/ez2_mod.h"
#include "localisation/loc_file.h"

namespace localisation {

// The source text of the default table (tvp_local_en.txt), as the build found it.
std::string_view builtin_loc_source();

// Replaces the tables whole with the default table's.
void load_builtin_tables(Ez2Mod& tables);

// Gives the entries that a load did not reach the default table's contents, and keeps those
// it read: a table cut short keeps its own words up to the cut.
void fill_unreached_from_builtin(Ez2Mod& tables, const LocFileReach& reach);

}  // namespace localisation
