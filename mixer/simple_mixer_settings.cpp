#include "mixer/simple_mixer_settings.h"

#include <cmath>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/trim.h"

namespace mixer {

bool SimpleMixerSettings::complete() const {
    for (const auto& k : kinds)
        if (!k) return false;
    return override_value.has_value();
}

std::optional<int32_t> whole_kind(std::string_view text) {
    std::optional<double> v;
    try {
        v = platform::basic::parse_number(text);
    } catch (const platform::basic::Error&) {
        return std::nullopt;  // a number too large for any type ("77e400")
    }
    if (!v || *v != std::floor(*v) || *v < -2147483648.0 || *v > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<SimpleMixerSettings> simple_settings_from_bytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < 5) return std::nullopt;
    std::vector<std::string> fields;
    std::string line;
    // A comma ends a field as a line's end does: "7, 5" on the first line gives the two
    // destination kinds, and every value after it moves on by one.
    auto take = [&] {
        fields.emplace_back(platform::basic::trim(line));
        line.clear();
    };
    for (const uint8_t b : bytes) {
        if (b == '\n' || b == ',')
            take();
        else if (b != '\r')
            line.push_back(char(b));
    }
    if (!line.empty()) take();

    SimpleMixerSettings s;
    for (size_t n = 0; n < kSimpleKinds && n < fields.size(); ++n) s.kinds[n] = whole_kind(fields[n]);
    if (fields.size() > kSimpleKinds) {
        const auto v = whole_kind(fields[kSimpleKinds]);
        if (v && (*v == 0 || *v == 1)) s.override_value = int16_t(*v);
    }
    return s;
}

std::string simple_settings_text(const std::array<std::string, kSimpleKinds>& kinds, int16_t override_value) {
    std::string text;
    for (const std::string& k : kinds) text += k + "\r\n";
    return text + platform::basic::print_number(int32_t(override_value)) + "\r\n";
}

}  // namespace mixer
