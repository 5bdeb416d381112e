// Text in memory is UTF-8; record files hold it in the ANSI code page, a process-wide setting.
#pragma once

#include <string>
#include <string_view>

namespace platform::records {

inline constexpr const char* kDefaultAnsiCodePage = "WINDOWS-1252";

// Selects the code page by its iconv name. An unknown name raises error 5 and keeps the old one.
void set_ansi_code_page(const std::string& name);
std::string ansi_code_page();

// UTF-8 to ANSI bytes. A character the code page lacks becomes "?", as the system's own
// conversion does; malformed UTF-8 bytes become "?" too.
std::string to_ansi(std::string_view utf8);

// Strictly valid UTF-8: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view s);

// ANSI bytes to UTF-8. An undefined byte 0x80..0x9F is kept as the control character of the
// same number, so that it survives a round trip; any other undefined byte becomes U+FFFD.
std::string from_ansi(std::string_view ansi);

}  // namespace platform::records
