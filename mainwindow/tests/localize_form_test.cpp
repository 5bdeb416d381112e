/*
 * Runs LocalizeForm on a bare main form and checks which text number, font name and font size end
 * up on which control. The default text table is loaded before each test, and a test then alters
 * or clears that table before the call. Expected captions are looked up by number through the
 * fixture, so a check names a text's place and not its wording.
 */
#include "mainwindow/localize_form.h"

#include <gtest/gtest.h>

#include "localisation/ez2_mod.h"
#include "mainwindow/tests/main_window_fixture.h"

namespace mainwindow {
namespace {

class LocalizeFormTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        localisation::FR_EZLOC();  // the default table
    }
    mainform::MainForm form_;
};

TEST_F(LocalizeFormTest, TextsAndFontsGoWhereTheSequenceSays) {
    auto& table = localisation::ez2_mod().LocTable;
    // The size is kept as text in hundredths, so "825" must arrive on Command1 as 8.25.
    table[230].FontSizeText = "825";
    table[219].FontName = "Courier";
    // Filled beforehand so that the equality check on RTB1 fails if the text is appended instead
    // of replacing what was there.
    form_.RTB1.SetText("left over");
    form_.IMGsource.FontName = "Unchanged";
    LocalizeForm(form_);

    EXPECT_EQ(form_.Command5.Caption(), text(33));
    EXPECT_EQ(form_.Label11(4).Caption(), text(33));
    EXPECT_EQ(form_.LBL_MSGx(0).Caption(), text(221));
    EXPECT_EQ(form_.LBL_MSGx(4).Caption(), text(221));
    for (int16_t i = 1; i <= 3; ++i) EXPECT_EQ(form_.LBL_MSGx(i).Caption(), text(249));
    EXPECT_EQ(form_.Grid_Issues.FormatString(), text(302));
    EXPECT_EQ(form_.RTB1.Text(), text(242));
    EXPECT_FLOAT_EQ(form_.Command1.FontSize(), 8.25f);
    EXPECT_EQ(form_.Label1.FontName(), table[1].FontName);  // text 1's name, text 219's size
    EXPECT_EQ(form_.IMGsource.ToolTipText(), text(30));
    EXPECT_EQ(form_.IMGsource.FontName(), table[1].FontName);  // the tool tip step changes no font
    EXPECT_EQ(form_.MNU_END.Caption(), text(286));
    EXPECT_EQ(form_.MNU_GOwww.Caption(), text(300));
    EXPECT_EQ(form_.Text4.Text(), text(256));
    EXPECT_EQ(form_.Label14(0).Caption(), text(269));
    // The front panel's captions, set by name.
    EXPECT_EQ(form_.GUI1.Label3.Caption(), text(314));
}

TEST_F(LocalizeFormTest, WithBothTablesUnreadableEverythingIsEmptyAndTheSequenceFinishes) {
    // Clears the table that SetUp has just filled.
    localisation::ez2_mod().reset();
    LocalizeForm(form_);
    EXPECT_EQ(form_.MNU_END.Caption(), "");
    EXPECT_EQ(form_.M_TestOp.Caption(), "");
    EXPECT_EQ(form_.Command5.Caption(), "");
    EXPECT_EQ(form_.Grid_IssuesTest.FormatString(), "");  // the last step before the panel's
    EXPECT_EQ(form_.GUI1.Label3.Caption(), "");
}

}  // namespace
}  // namespace mainwindow
