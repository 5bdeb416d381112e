/*
 * Checks ResumeNext, which runs steps one by one and turns an exception into a false result and a
 * stored error, so that the caller can carry on. The last error and the failure count are kept
 * across steps until clear() resets them.
 */
#include "platform/basic/resume_next.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::basic {
namespace {

TEST(ResumeNext, AFailingStepIsSkippedAndChangesNothing) {
    int total = 10;
    int after = 0;
    ResumeNext rn;
    auto compute = [](int x) -> int {
        if (x < 0) raise(err::Overflow);
        return x * 2;
    };
    EXPECT_TRUE(rn.step([&] { total = compute(4); }));
    // compute raises before the assignment takes place, which is why total keeps its 8. Nothing is
    // rolled back: a step that had already changed something before raising would leave that
    // change behind.
    EXPECT_FALSE(rn.step([&] { total = compute(-1); }));
    EXPECT_TRUE(rn.step([&] { after = 1; }));
    EXPECT_EQ(total, 8);  // the failed step left it as it was
    EXPECT_EQ(after, 1);
    EXPECT_EQ(rn.last_error(), 6);
    EXPECT_EQ(rn.last_error_text(), "Overflow");
    EXPECT_EQ(rn.failures(), 1);
    rn.clear();
    EXPECT_EQ(rn.last_error(), 0);
    EXPECT_EQ(rn.failures(), 0);
}

TEST(ResumeNext, RemembersTheLastErrorOfMany) {
    struct Case {
        std::function<void()> step;
        int32_t number;
    } cases[] = {
        {[] { raise(err::SubscriptOutOfRange); }, 9},
        {[] { raise(err::FileNotFound, "TVX.INI"); }, 53},
        {[] { throw std::runtime_error("boom"); }, err::InternalError},
        {[] { throw std::bad_alloc(); }, err::OutOfMemory},
    };
    // One object runs all the cases, so each failure has to replace the error before it. Standard
    // exceptions get a number as well.
    ResumeNext rn;
    for (const Case& c : cases) {
        rn.step(c.step);
        EXPECT_EQ(rn.last_error(), c.number);
    }
    EXPECT_EQ(rn.failures(), 4);
    rn.step([] {});
    EXPECT_EQ(rn.last_error(), err::OutOfMemory);  // a good step does not clear it
}

}  // namespace
}  // namespace platform::basic
