// The diagnostic dump: every mixer device with its destinations, their controls, their
// source lines and those lines' controls, or the error word of each query that failed,
// indented by level, every line ending in CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace libs::qmixer {

// The names of component and control types, as the dump prints them; none outside the
// tables (destination types 0..8, source types 4096..4106, the 30 control types).
std::optional<std::string> destTypeName(uint32_t type);
std::optional<std::string> srcTypeName(uint32_t type);
std::optional<std::string> ctrlTypeName(uint32_t type);

// What a failed query shows; which codes have a name depends on the kind of query.
enum class QueryKind { Capabilities, Line, Control };
std::string errorWord(int32_t code, QueryKind kind);

// The whole dump of the installed mixer system.
std::string dump_text();

}  // namespace libs::qmixer
