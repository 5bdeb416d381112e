// Characters of a UTF-8 text, counted as the user sees them (code points, not bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace display {

std::size_t utf8_length(std::string_view text);
// The character at 1-based position pos, or "" past the end.
std::string utf8_char_at(std::string_view text, std::size_t pos);

}  // namespace display
