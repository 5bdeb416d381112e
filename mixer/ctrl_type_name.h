// modMixer: the tag text of a mixer control type, as the control strips and the mixer map
// show it ("<Volume>", "<MUX>"); a type without a tag of its own gives "<-?->".
#pragma once

#include <cstdint>
#include <string>

namespace mixer {

std::string GetCtrlTypeName(uint32_t type);

// A name held in a fixed field of max_bytes: the bytes up to the first zero byte, at most
// max_bytes of them. An empty name stays empty and a full field is taken whole.
std::string field_name(const std::string& field, size_t max_bytes);

}  // namespace mixer
