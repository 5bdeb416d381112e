/*
 * Writes a control's values as comma-separated decimal numbers and reads them back, giving up on
 * the whole text at the first bad part.
 */
#include "platform/mixer/mixer_values_text.h"

#include <sstream>

namespace platform::mixer {

std::string values_text(const std::vector<int32_t>& values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + std::to_string(values[i]);
    return s;
}

std::optional<std::vector<int32_t>> values_of_text(const std::string& text) {
    std::vector<int32_t> v;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            size_t used = 0;
            const long long n = std::stoll(part, &used);
            // stoll stops at the first character it cannot use: "12x" converts with 2 of 3
            // characters used and is refused.
            if (used != part.size() || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            v.push_back(static_cast<int32_t>(n));
        } catch (...) {
            return std::nullopt;
        }
    }
    return v;
}

}  // namespace platform::mixer
