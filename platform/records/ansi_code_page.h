// Text in memory is UTF-8; record files hold it in the ANSI code page, a process-wide setting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::records {

inline constexpr const char* kDefaultAnsiCodePage = "WINDOWS-1252";

// Selects the code page by its iconv name. An unknown name raises error 5 and keeps the old one.
void set_ansi_code_page(const std::string& name);
std::string ansi_code_page();

// The converter's name of a Windows code page number: "WINDOWS-1255" for 1255, "CP932" for 932.
std::string code_page_name(int32_t number);
// Whether this system converts to and from the code page of that name.
bool code_page_available(const std::string& name);
// The number of the code page in use ("WINDOWS-1252" gives 1252), 0 for a name without one.
int32_t ansi_code_page_number();

// The first character of a UTF-8 text that the code page in use cannot hold (to_ansi would
// make it "?"), as UTF-8; nothing when the code page holds the whole text. A malformed byte
// is given as U+FFFD.
std::optional<std::string> first_character_lacking(std::string_view utf8);
// Raises error 5, naming the field and the character, when the code page in use cannot hold
// the whole text: a save calls it before it writes anything, so that no text becomes "?".
void require_code_page_holds(std::string_view utf8, const std::string& field);

// UTF-8 to ANSI bytes. A character the code page lacks becomes "?", as the system's own
// conversion does; malformed UTF-8 bytes become "?" too.
std::string to_ansi(std::string_view utf8);

// What the conversion puts for a character the code page lacks.
inline constexpr char kReplacementCharacter = '?';

// A text as the code page in use keeps it, still in UTF-8: every character that to_ansi
// makes "?" is "?" here too, so the text reads as the file will give it back. `lacking`
// holds each character put so once, in the order of the text (U+FFFD for malformed bytes).
struct CodePageFit {
    std::string text;
    std::vector<std::string> lacking;
};
CodePageFit fit_to_code_page(std::string_view utf8);

// Strictly valid UTF-8: no overlong forms, no encoded surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view s);

// ANSI bytes to UTF-8. An undefined byte 0x80..0x9F is kept as the control character of the
// same number, so that it survives a round trip; any other undefined byte becomes U+FFFD.
std::string from_ansi(std::string_view ansi);

}  // namespace platform::records
