// A text without the blanks at its ends.
#pragma once

#include <string_view>

namespace platform::basic {

inline std::string_view trim(std::string_view s, std::string_view blanks = " \t") {
    const auto b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

}  // namespace platform::basic
