// Booleans as the program stores and passes them: -1 for true, 0 for false.
#pragma once

#include <cstdint>

namespace platform::basic {

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

constexpr int16_t to_bool16(bool b) noexcept { return b ? kTrue : kFalse; }
// Any non-zero value counts as true when tested.
constexpr bool is_true(int32_t v) noexcept { return v != 0; }
// A Boolean read from a file: 0 is false, anything else is taken as true (-1).
constexpr int16_t bool16_from_file(int16_t raw) noexcept { return raw == 0 ? kFalse : kTrue; }

}  // namespace platform::basic
