/*
 * Checks message boxes, file and colour dialogs and the file name length rule without opening a
 * window. A test creates a fake, queues answers in it and makes the call; the call takes the next
 * answer, and the fake's record shows what was asked. With no answer queued, a message box gives
 * its default answer and a file dialog counts as cancelled.
 */
#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/fake_common_dialog.h"
#include "platform/ui/fake_message_box.h"
#include "platform/ui/file_name_length.h"
#include "platform/ui/message_box.h"

namespace platform::ui {
namespace {

TEST(MessageBox, DefaultAnswersOfEachButtonSet) {
    struct Case {
        int32_t buttons;
        int16_t answer;
    } cases[] = {
        {msgbox::OKOnly, msgbox::OK},
        {msgbox::OKCancel | msgbox::DefaultButton2, msgbox::Cancel},
        {msgbox::AbortRetryIgnore | msgbox::DefaultButton3, msgbox::Ignore},
        {msgbox::YesNo | msgbox::Question, msgbox::Yes},
        {msgbox::YesNo | msgbox::DefaultButton3, msgbox::Yes},  // no third button
        {msgbox::RetryCancel, msgbox::Retry},
    };
    for (const auto& c : cases) EXPECT_EQ(default_answer(c.buttons), c.answer) << c.buttons;
    // 6 is not a known button set, so it raises an error and no answer is made up.
    EXPECT_THROW(MsgBox("x", 6), platform::basic::Error);
}

TEST(MessageBox, FakeRecordsAndAnswersFromItsScript) {
    FakeMessageBox boxes;
    boxes.answer(msgbox::No);
    EXPECT_EQ(MsgBox("Erase?", msgbox::YesNo, "Title"), msgbox::No);
    // The single queued answer is used up, so this box gets the default for its buttons.
    EXPECT_EQ(MsgBox("Saved"), msgbox::OK);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Title");
    EXPECT_EQ(boxes.last().title, "TavrixPro");
    // An answer has to be a button the box shows. Yes on a box with only OK is a mistake in the
    // test's script, so it raises logic_error and not the platform's Error.
    boxes.answer(msgbox::Yes);
    EXPECT_THROW(MsgBox("Only OK"), std::logic_error);
}

TEST(CommonDialog, SaveAddsTheDefaultExtensionAndCancelRaisesWhenAsked) {
    FakeCommonDialog dialogs;
    CommonDialog dlg("CMDLG1");
    dlg.DefaultExt = "WAV";
    dlg.DialogTitle = "Save recording";
    dlg.FileName = "/tmp/old.wav";
    dialogs.answer_file("/home/u/call one");
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName(), "/home/u/call one.WAV");
    EXPECT_EQ(dlg.FileTitle(), "call one.WAV");
    // The name set before the call is passed on as the dialog's starting name.
    EXPECT_EQ(dialogs.file_requests().back().file_name, "/tmp/old.wav");
    EXPECT_EQ(dialogs.file_requests().back().title, "Save recording");

    dialogs.answer_file("/home/u/x.v1.wav");  // has an extension already
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName(), "/home/u/x.v1.wav");

    dialogs.cancel_file();
    dlg.ShowSave();  // CancelError off: nothing changes
    EXPECT_EQ(dlg.FileName(), "/home/u/x.v1.wav");
    dlg.CancelError = true;
    try {
        dlg.ShowSave();  // no answer left: cancelled
        FAIL();
    } catch (const platform::basic::Error& e) {
        EXPECT_EQ(e.number(), 32755);
    }
    // A cancel that raises an error leaves the chosen name alone too.
    EXPECT_EQ(dlg.FileName(), "/home/u/x.v1.wav");
}

TEST(CommonDialog, ColourChoiceStartsAtColor) {
    FakeCommonDialog dialogs;
    CommonDialog dlg("CMDLG1");
    dlg.Color = 0x00C0FFC0;
    dialogs.answer_colour(255);
    dlg.ShowColor();
    EXPECT_EQ(dlg.Color(), 255);
    // The request holds the colour set before the call, not the one chosen.
    EXPECT_EQ(dialogs.colour_requests().front(), 0x00C0FFC0);
    dialogs.cancel_colour();
    dlg.ShowColor();
    EXPECT_EQ(dlg.Color(), 255);
}

TEST(CommonDialog, WithoutAServiceADialogIsCancelled) {
    set_common_dialog_service(nullptr);
    CommonDialog dlg("CMDLG1");
    // With CancelError off the cancel would pass silently, and the test would have nothing to see.
    dlg.CancelError = true;
    EXPECT_THROW(dlg.ShowSave(), platform::basic::Error);
}

// A typed name is measured as the file system measures it, in bytes, with the extension the
// dialog adds to a name typed without one; only the name counts, not a folder typed before it.
TEST(CommonDialog, ANameTooLongForItsFolderIsRefusedWithItsLimit) {
    const std::string folder = "/tmp";
    // The limit depends on the file system that holds the folder, so it is asked for and not fixed
    // here.
    const long longest = longest_file_name(folder);
    // The cases subtract up to 4 from the limit as an unsigned number, so a tiny or negative limit
    // must stop the test first.
    ASSERT_GT(longest, 8);
    const size_t n = static_cast<size_t>(longest);
    const auto accented = [](size_t letters) {
        std::string s;
        for (size_t i = 0; i < letters; ++i) s += "\xC3\xA9";  // two bytes each
        return s;
    };
    struct Case {
        std::string typed, ext;
        bool too_long;
    };
    // With a limit of 255, 251 letters and ".WAV" just fit and 252 do not. The accented name has
    // 127 + 65 = 192 letters but 127 + 130 = 257 bytes.
    const Case cases[] = {
        {std::string(n - 4, 'a'), "WAV", false},
        {std::string(n - 3, 'a'), "WAV", true},  // too long once ".WAV" is added
        {std::string(n - 4, 'a') + ".w", "WAV", false},
        {std::string(n, 'a'), "", false},
        {"calls/" + std::string(n, 'a'), "", false},
        {std::string(n / 2, 'a') + accented(n / 4 + 2), "", true},  // fewer letters than bytes
        {"", "WAV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed.size()) + " bytes, extension \"" + c.ext + "\"");
        const std::string why = file_name_length_problem(folder, c.typed, c.ext);
        EXPECT_EQ(!why.empty(), c.too_long) << why;
        if (c.too_long) {
            // The message must state the limit, so the user knows how far to shorten the name.
            EXPECT_NE(why.find("at most " + std::to_string(longest) + " bytes"), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace platform::ui
