/*
 * Supplies the current local time, from the system clock or an installed replacement, and turns
 * moments into text. The time of day in seconds and the timed trace text both go through now(), so
 * a replaced clock governs them as well. The replacement is shared by all threads and is read and
 * written under one mutex. Formatting works only on the moment it is given: it first splits the
 * pattern into tokens, then writes them out, because the meaning of an m depends on its
 * neighbours.
 */
#include "platform/basic/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/basic/number_text.h"

namespace platform::basic {

namespace {

std::mutex& clock_mutex() {
    static std::mutex m;
    return m;
}

std::function<DateTime()>& test_clock() {
    static std::function<DateTime()> clock;
    return clock;
}

DateTime system_now() {
    auto tp = std::chrono::system_clock::now();
    DateTime d = local_date_time(std::chrono::system_clock::to_time_t(tp));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
    // The remainder is negative for a time before 1970; this brings it back into 0..999.
    if (ms < 0) ms += 1000;
    d.millisecond = static_cast<int>(ms);
    return d;
}

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct Token {
    char letter;  // d m y h n s, or 0 for a literal
    int count;
    std::string literal;
};

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

}  // namespace

DateTime local_date_time(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

DateTime now() {
    std::function<DateTime()> clock;
    {
        // The clock is copied under the lock but called after its release, so a clock function may
        // itself install another without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(clock_mutex());
        clock = test_clock();
    }
    return clock ? clock() : system_now();
}

float timer() {
    DateTime t = now();
    // 14:30:05.250 gives 50400 + 1800 + 5 + 0.25 = 52205.25. The sum restarts from 0 at midnight.
    double s = t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
    return static_cast<float>(s);
}

std::string timed_text(std::string_view text) {
    return std::string(text) + "(" + general_number(timer()) + ")";
}

void set_clock_for_tests(std::function<DateTime()> clock) {
    std::lock_guard<std::mutex> lock(clock_mutex());
    test_clock() = std::move(clock);
}

void set_now_for_tests(const DateTime& moment) {
    set_clock_for_tests([moment] { return moment; });
}

std::string format_date_time(const DateTime& t, std::string_view pattern) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size();) {
        char c = lower(pattern[i]);
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') {
            size_t j = i;
            while (j < pattern.size() && lower(pattern[j]) == c) ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            // Adjacent literal characters share one token. A pattern has no quoting, so a field
            // letter inside a word is still read as a field.
            if (tokens.empty() || tokens.back().letter != 0) tokens.push_back(Token{0, 0, {}});
            tokens.back().literal.push_back(pattern[i]);
            ++i;
        }
    }
    // m or mm is a minute right after an hour or right before seconds (literals between).
    auto neighbour = [&](size_t k, int step) -> char {
        // Skips literals to find the nearest field on one side. The index is signed so that
        // stepping left from token 0 gives -1 and ends the loop.
        for (long j = static_cast<long>(k) + step; j >= 0 && j < static_cast<long>(tokens.size()); j += step)
            if (tokens[j].letter != 0) return tokens[j].letter;
        return 0;
    };
    std::string out;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& tk = tokens[k];
        switch (tk.letter) {
        case 0: out += tk.literal; break;
        case 'd': out += tk.count >= 2 ? two(t.day) : std::to_string(t.day); break;
        case 'y': out += tk.count >= 3 ? std::to_string(t.year) : two(t.year % 100); break;
        case 'h': out += tk.count >= 2 ? two(t.hour) : std::to_string(t.hour); break;
        case 'n': out += tk.count >= 2 ? two(t.minute) : std::to_string(t.minute); break;
        case 's': out += tk.count >= 2 ? two(t.second) : std::to_string(t.second); break;
        case 'm': {
            // In "ddmmyy HHmmss" the first mm lies between d and y and is the month; the second
            // follows h and is the minute. Three or more letters always mean the month.
            bool minute = tk.count <= 2 && (neighbour(k, -1) == 'h' || neighbour(k, +1) == 's');
            // The month-name index below is wrapped into 0..11, so a month outside 1..12 still
            // picks a name: 0 gives December and 13 January.
            if (minute) out += tk.count == 2 ? two(t.minute) : std::to_string(t.minute);
            else if (tk.count >= 4) out += kMonths[((t.month - 1) % 12 + 12) % 12];
            else if (tk.count == 3) out += std::string(kMonths[((t.month - 1) % 12 + 12) % 12]).substr(0, 3);
            else out += tk.count == 2 ? two(t.month) : std::to_string(t.month);
            break;
        }
        }
    }
    return out;
}

}  // namespace platform::basic
