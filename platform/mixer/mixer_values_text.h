// A control's values as the mixer's own text files hold them: whole numbers of 32 bits,
// comma-separated, as the writer prints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::mixer {

std::string values_text(const std::vector<int32_t>& values);
// The values of such a text (none of an empty one); nothing when a part is not a number.
std::optional<std::vector<int32_t>> values_of_text(const std::string& text);

}  // namespace platform::mixer
