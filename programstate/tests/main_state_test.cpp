/*
 * Checks the shared program state, its trace list, and access to the main window through a fake.
 * state() hands every test the same object, so a test that uses it calls reset() before relying on
 * its values. The installed window is global too, and the test that installs one removes it again.
 */
#include "programstate/main_state.h"

#include <gtest/gtest.h>

#include "programstate/fake_main_window.h"
#include "platform/basic/error.h"

namespace programstate {
namespace {

using platform::basic::Error;

TEST(MainStateTest, ResetRestoresProcessStartValues) {
    auto& s = state();
    s.SysSet.RevPolarity = -1;
    s.SysSet.TestMode = 1;
    s.DebugLog = -1;
    s.thresholds.T_False = 3;
    s.Fr_DBG.List1().AddItem("x");
    s.reset();
    EXPECT_EQ(s.SysSet.RevPolarity, 0);
    EXPECT_EQ(s.SysSet.TestMode, 0);
    EXPECT_EQ(s.DebugLog, 0);
    EXPECT_EQ(s.InputMuted, 0);
    EXPECT_EQ(s.LockDecision, 0);
    EXPECT_EQ(s.thresholds.T_False, Thresholds::kDefaultFalse);
    EXPECT_FALSE(s.Fr_DBG.loaded());
}

TEST(MainStateTest, TraceListLoadsItsWindowHiddenAppendsAndClearsOnDoubleClick) {
    state().reset();
    auto& dbg = state().Fr_DBG;
    // Asked before List1(), since List1() itself loads the window.
    EXPECT_FALSE(dbg.loaded());
    auto& list = dbg.List1();
    EXPECT_TRUE(dbg.loaded());
    EXPECT_FALSE(dbg.visible());
    list.AddItem(">> one");
    list.AddItem(">>> two");
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(1), ">>> two");
    // Lines count from 0, so with two lines index 2 is already past the end.
    EXPECT_THROW(list.List(2), Error);
    list.DblClick();
    EXPECT_EQ(list.ListCount(), 0);
    dbg.List1().AddItem("x");
    dbg.Unload();
    EXPECT_FALSE(dbg.loaded());
    // Asking for the list after Unload gives an empty one; the "x" added before it is gone.
    EXPECT_EQ(dbg.List1().ListCount(), 0);
}

TEST(MainWindowControlsTest, NoWindowRaisesAndTheFakeRecordsSavesAndFailures) {
    set_main_window(nullptr);
    // Caught by hand rather than with EXPECT_THROW because the error's number is checked too.
    try {
        FR_K4Vmain();
        FAIL() << "expected error 91";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 91);
    }

    state().reset();
    FakeMainWindow fake;
    set_main_window(&fake);
    FR_K4Vmain().set_Caption(FR_K4Vmain().Caption() + "*");
    EXPECT_EQ(fake.caption, "*");
    EXPECT_EQ(FR_K4Vmain().LBL_MSGx_ForeColor(0), 0);
    FR_K4Vmain().set_LBL_MSGx_ForeColor(0, 0x0000FF);
    EXPECT_EQ(FR_K4Vmain().LBL_MSGx_ForeColor(0), 0x0000FF);

    state().SysSet.RevPolarity = -1;
    FR_K4Vmain().SaveSysSet();
    ASSERT_EQ(fake.saved.size(), 1u);
    EXPECT_EQ(fake.saved[0].RevPolarity, -1);

    // A failing save must throw and leave nothing recorded, so the count stays at the one earlier
    // save.
    fake.save_error = platform::basic::err::PermissionDenied;
    EXPECT_THROW(FR_K4Vmain().SaveSysSet(), Error);
    EXPECT_EQ(fake.saved.size(), 1u);
    // The fake is a local object, so the global pointer to it must go before it is destroyed.
    set_main_window(nullptr);
}

// A trace left on for hours stays bounded and keeps its latest lines.
TEST(MainStateTest, TraceListIsBoundedAndKeepsTheLatestLines) {
    TraceList list;
    for (size_t i = 0; i < 3 * TraceList::kMaxLines; ++i) list.AddItem(std::to_string(i));
    EXPECT_LE(static_cast<size_t>(list.ListCount()), TraceList::kMaxLines);
    EXPECT_GE(static_cast<size_t>(list.ListCount()), TraceList::kMaxLines * 3 / 4);
    EXPECT_EQ(list.List(list.ListCount() - 1), std::to_string(3 * TraceList::kMaxLines - 1));
    // Each line holds its own number, so this proves that no line is missing in between: were the
    // limit 1000 and 800 lines left of 3000, the first would be 2200, and 2200 + 800 = 3000.
    EXPECT_EQ(std::stoul(list.List(0)) + static_cast<size_t>(list.ListCount()), 3 * TraceList::kMaxLines);
}

}  // namespace
}  // namespace programstate
