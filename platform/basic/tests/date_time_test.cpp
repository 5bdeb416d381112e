/*
 * Checks the patterns that turn a date into text and the clock behind now(), timer() and
 * timed_text(). A test replaces the clock with a fixed time or a callback. That replacement
 * outlives the test body, so the fixture takes it away after each test.
 */
#include "platform/basic/date_time.h"

#include <gtest/gtest.h>

#include "platform/basic/number_text.h"

namespace platform::basic {
namespace {

class DateTimeTest : public ::testing::Test {
protected:
    void TearDown() override { set_clock_for_tests({}); }
};

TEST_F(DateTimeTest, Patterns) {
    const DateTime t{2026, 3, 7, 9, 5, 4, 250};
    struct Case {
        std::string_view pattern;
        const char* out;
    } cases[] = {
        {kNotesStampPattern, "070326 090504"},
        {kLongStampPattern, "07 Mar 2026, 09:05:04"},
        {"d/m/yyyy h:n:s", "7/3/2026 9:5:4"},
        {"mmmm", "March"},
        {"hh:mm", "09:05"},   // mm after an hour is minutes
        {"mm:ss", "05:04"},   // and before seconds
        {"dd.mm.yy", "07.03.26"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_date_time(t, c.pattern), c.out) << c.pattern;
    EXPECT_EQ(format_date_time(DateTime{1999, 12, 31, 23, 59, 59, 0}, kLongStampPattern), "31 Dec 1999, 23:59:59");
}

TEST_F(DateTimeTest, TimerIsSecondsSinceMidnightAsSingle) {
    set_now_for_tests(DateTime{2026, 12, 18, 12, 34, 56, 130});
    // 12 * 3600 + 34 * 60 + 56 = 45296 seconds, plus 130 ms. Floats of this size are 1/256 apart,
    // so the expected value must be a float literal too.
    EXPECT_EQ(timer(), 45296.13f);
    EXPECT_EQ(general_number(timer()), "45296.13");
    EXPECT_EQ(now().hour, 12);
    EXPECT_EQ(timed_text(">>> Seg8 Event S:"), ">>> Seg8 Event S:(45296.13)");

    int calls = 0;
    set_clock_for_tests([&] {
        ++calls;
        return DateTime{2026, 1, 1, 0, 0, calls, 0};
    });
    // The callback puts its call count in the seconds, so a timer() that read the clock twice
    // would skip a number.
    EXPECT_EQ(timer(), 1.0f);
    EXPECT_EQ(timer(), 2.0f);
}

TEST_F(DateTimeTest, SystemClockWhenNoTestClock) {
    set_now_for_tests(DateTime{1990, 1, 1, 0, 0, 0, 0});
    set_clock_for_tests({});
    DateTime t = now();
    EXPECT_GE(t.year, 2024);
    float s = timer();
    EXPECT_GE(s, 0.0f);
    // A float just before midnight can round up to 86400, hence the wider limit.
    EXPECT_LT(s, 86401.0f);
}

}  // namespace
}  // namespace platform::basic
