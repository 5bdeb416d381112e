// Integer look-ups in private-profile (INI) files, read afresh at every call so an edit
// takes effect on the next one.
//
// The file: "[section]" lines open a section; "key=value" lines inside it; lines whose first
// non-blank character is ";" are comments; blank lines and lines of any other form are passed
// over; lines may end in LF or CR LF. Section and key names are compared without regard to
// letter case and without their surrounding blanks; the first section of a name and the first
// key of a name in it count.
//
// The integer rule: the value after the first "=" with its leading blanks dropped, an
// optional "+" or "-", then the decimal digits up to the first character that is not one
// ("12abc" is 12). The default is returned when the file, the section or the key is missing,
// when the value has no leading digits, and when the number does not fit in 32 bits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::profile {

// The integer of section/key in file (a bare name lies in the system folder), or def.
int32_t get_private_profile_int(std::string_view section, std::string_view key, int32_t def,
                                const std::filesystem::path& file);

// The same rules over a file's text; nothing when the key is missing (tests, other readers).
std::optional<std::string> profile_value(std::string_view text, std::string_view section,
                                         std::string_view key);
std::optional<int32_t> profile_integer(std::string_view value);

}  // namespace platform::profile
