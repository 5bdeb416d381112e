// SMMixer.Ini, the simple mixer's settings: 23 lines ending CR LF, the two destination
// kinds, the ten recording and the ten playback source kinds, then the manual override as
// a printed number (" 0 " or " 1 "). A field ends at its line's end or at a comma, blanks
// around it dropped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mixer {

inline constexpr const char* kSimpleSettingsFileName = "SMMixer.Ini";
// The kinds in file order: recording destination, volume destination, recording sources
// 0 to 9, playback sources 0 to 9.
inline constexpr size_t kSimpleKinds = 22;

struct SimpleMixerSettings {
    // A value that is missing or not a whole number is nothing: its box keeps its default.
    std::array<std::optional<int32_t>, kSimpleKinds> kinds{};
    std::optional<int16_t> override_value;  // 0 or 1

    bool complete() const;
};

// A whole number in 32 bits, as the kind boxes and the file hold one; nothing else.
std::optional<int32_t> whole_kind(std::string_view text);

// The settings a file holds; nothing for a file shorter than 5 bytes (the defaults serve).
std::optional<SimpleMixerSettings> simple_settings_from_bytes(std::span<const uint8_t> bytes);
// The file for the boxes' texts (each a whole number, written as it stands) and the override.
std::string simple_settings_text(const std::array<std::string, kSimpleKinds>& kinds, int16_t override_value);

}  // namespace mixer
