// The date and time of day: the clock the program reads, the seconds since midnight, and
// date texts. Tests fix the clock with set_clock_for_tests.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace platform::basic {

struct DateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const DateTime&) const = default;
};

// The present local date and time (or the test clock's).
DateTime now();
// A moment of the system clock (a file's time, say) as local date and time, to the second.
DateTime local_date_time(std::time_t t);
// Seconds since midnight with their fraction, as a 32-bit float.
float timer();
// Installs a clock for tests; an empty function restores the system clock.
void set_clock_for_tests(std::function<DateTime()> clock);
// Fixes the clock at one moment (set_clock_for_tests with a constant).
void set_now_for_tests(const DateTime& moment);

// A timed line of the debug trace: the text, "(", timer() in general number format, ")".
std::string timed_text(std::string_view text);

// Notes files: day, month, two-digit year, a blank, hours, minutes, seconds ("181226 143005").
inline constexpr std::string_view kNotesStampPattern = "ddmmyy HHmmss";
// Captions: "18 Dec 2026, 14:30:05".
inline constexpr std::string_view kLongStampPattern = "DD MMM YYYY, HH:MM:SS";

// Formats a moment with a date pattern. Letters are case-insensitive: d/dd day, m/mm month
// (minutes right after an hour or right before seconds), mmm/mmmm the English month name
// abbreviated/whole, yy/yyyy year, h/hh hours 0..23, n/nn minutes, s/ss seconds. Every
// other character stands as it is.
std::string format_date_time(const DateTime& moment, std::string_view pattern);

}  // namespace platform::basic
