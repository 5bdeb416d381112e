// The plain text form of a text table, kept in the repository and turned into TVP_LOCAL.loc at
// build time. The format is described at the top of tvp_local_en.txt.
#pragma once

#include <string_view>

#include "localisation/ez2_mod.h"

namespace localisation {

// Fills the tables from the source text. Each listed text gets OrigText = ShownText, so the
// localisation tool finds it again by its wording. A malformed line, a number outside its
// range or a number listed twice raises error 5 with the line number; the tables may then
// be partly filled.
void parse_loc_source(std::string_view source, Ez2Mod& tables);

}  // namespace localisation
