#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <thread>

#include "platform/qt/qt_common_dialog.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/ui/timer.h"

namespace platform::qt {
namespace {

using testing::qt_app;

TEST(QtEventLoop, PostedTasksRunInOrderAlsoFromOtherThreads) {
    qt_app();
    QtEventLoop loop;
    std::vector<int> order;
    loop.post([&] { order.push_back(1); });
    std::thread t([&] { loop.post_from_any_thread([&] { order.push_back(2); }); });
    t.join();
    loop.post([] { throw std::runtime_error("reported, not thrown"); });
    loop.post([&] { order.push_back(3); });
    loop.do_events();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QtEventLoop, TimerModelTicksOnQtTimers) {
    qt_app();
    QtEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::ui::Timer timer("Timer1");
    int ticks = 0;
    QEventLoop wait;
    timer.Tick.connect([&] {
        if (++ticks == 2) {
            timer.Enabled = false;  // stopping inside its own tick
            wait.quit();
        }
    });
    timer.Interval = 1;
    wait.exec();  // returns at the second tick
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.running());
    platform::ui::set_event_loop(nullptr);
}

TEST(QtServices, AFormShownGetsAWindow) {
    qt_app();
    QtServices services;
    EXPECT_EQ(&platform::ui::event_loop(), &services.loop());
    platform::ui::Form form("FR_Shown");
    EXPECT_EQ(FormView::find(form), nullptr);
    form.Show();
    ASSERT_NE(FormView::find(form), nullptr);
    EXPECT_TRUE(FormView::find(form)->widget()->isVisible());
}

TEST(QtMessageBox, AnswersWithTheButtonPressedWhileTheLoopRuns) {
    qt_app();
    QtMessageBox boxes;
    QString title, text;
    int ticks_inside = 0;
    QtEventLoop loop;
    loop.post([&] { ++ticks_inside; });  // runs inside the box's own loop
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::No)->click();
    });
    const int16_t a = boxes.show("Erase the entry?\r\nIt cannot come back.",
                                 platform::ui::msgbox::YesNo | platform::ui::msgbox::Question |
                                     platform::ui::msgbox::DefaultButton2,
                                 "TavrixPro");
    EXPECT_EQ(a, platform::ui::msgbox::No);
    EXPECT_EQ(title, "TavrixPro");
    EXPECT_EQ(text, "Erase the entry?\nIt cannot come back.");
    EXPECT_EQ(ticks_inside, 1);
}

TEST(QtCommonDialog, FilterInQtForm) {
    EXPECT_EQ(QtCommonDialog::qt_filter("Wave files|*.wav|All files|*.*"), "Wave files (*.wav);;All files (*.*)");
    EXPECT_EQ(QtCommonDialog::qt_filter("Pictures|*.bmp;*.png"), "Pictures (*.bmp *.png)");
    EXPECT_EQ(QtCommonDialog::qt_filter(""), "");
    // The recording's filter names its patterns already: they are not shown twice.
    EXPECT_EQ(QtCommonDialog::qt_filter("Wave Files (*.wav)|*.wav|All Files (*.*)|*.*"),
              "Wave Files (*.wav);;All Files (*.*)");
    EXPECT_EQ(QtCommonDialog::qt_filter("Pictures (*.bmp;*.png)|*.bmp;*.png"), "Pictures (*.bmp;*.png) (*.bmp *.png)");
    EXPECT_EQ(QtCommonDialog::qt_filter("Sound (PCM)|*.wav"), "Sound (PCM) (*.wav)");
}

// A save dialog's window closed as the window manager closes it is told apart from the
// user's Cancel button and Escape; each gives no name.
TEST(QtCommonDialog, AWindowClosedIsToldApartFromTheUsersCancel) {
    qt_app();
    struct Case {
        const char* how;
        std::function<void(QFileDialog&)> dismiss;
        bool closed_by_window;
    };
    const Case cases[] = {
        {"Cancel button",
         [](QFileDialog& d) {
             auto* buttons = d.findChild<QDialogButtonBox*>();
             ASSERT_NE(buttons, nullptr);
             ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
             buttons->button(QDialogButtonBox::Cancel)->click();
         },
         false},
        {"Escape", [](QFileDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        // As the window system hands over the window manager's close: to the window.
        {"window's close", [](QFileDialog& d) { d.windowHandle()->close(); }, true},
    };
    QtCommonDialog dialogs;
    platform::ui::FileRequest r;
    r.title = "Save the Test Recording As";
    r.filter = "Wave Files (*.wav)|*.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = d->isVisible() && d->windowHandle();
            if (!seen) return d->reject();
            c.dismiss(*d);
            if (d->isVisible()) d->reject();  // a case that failed ends the dialog all the same
        });
        EXPECT_EQ(dialogs.choose_file(r), std::nullopt);
        EXPECT_TRUE(seen);
        EXPECT_EQ(dialogs.file_dialog_closed_by_window(), c.closed_by_window);
    }
}

// A name too long for its folder greys Save out, and the dialog says why under the name: how
// long a name may be and how long this one is, counted with the extension the dialog adds.
// The greying and the reason follow that one limit, also where the toolkit's own count,
// without the extension, would let the name through; Enter does not take such a name. A
// shorter name takes the reason away. The reason shown is kept for the caller.
TEST(QtCommonDialog, ANameTooLongForItsFolderIsToldInTheDialog) {
    qt_app();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtCommonDialog dialogs;
    platform::ui::FileRequest r;
    r.title = "Save the Test Recording As";
    r.filter = "Wave Files (*.wav)|*.wav";
    r.init_dir = folder.path().toStdString();
    r.default_ext = "WAV";
    std::string found;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return void(found = "no dialog");
        auto* typed = d->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = d->findChild<QDialogButtonBox*>();
        QPushButton* save = nullptr;
        if (buttons)
            for (QAbstractButton* b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) save = qobject_cast<QPushButton*>(b);
        auto* why = d->findChild<QLabel*>("nameRefusal");
        if (!typed || !save || !why) {
            found = "no name box, Save button or reason";
            return d->reject();
        }
        // 251 letters and ".WAV" are 255 bytes, the most a name may have here.
        for (int letters : {300, 255, 254, 253, 252, 251}) {
            const std::string n = std::to_string(letters) + " letters: ";
            typed->setText(QString(letters, 'a'));
            QCoreApplication::processEvents();
            const std::string said = why->text().toStdString();
            if (letters > 251) {
                if (save->isEnabled()) found += n + "Save is not greyed out; ";
                if (!why->isVisible() || said.find("too long") == std::string::npos ||
                    said.find("at most 255 bytes") == std::string::npos ||
                    said.find("has " + std::to_string(letters + 4) + " with the extension \".WAV\"") == std::string::npos)
                    found += n + "the reason shown is \"" + said + "\"; ";
                QTest::keyClick(typed, Qt::Key_Return);
                QCoreApplication::processEvents();
                if (!d->isVisible()) return void(found += n + "Enter took the name; ");
            } else {
                if (!save->isEnabled()) found += n + "Save is greyed out; ";
                if (why->isVisible()) found += n + "a reason is shown: \"" + said + "\"; ";
            }
        }
        typed->setText("short");
        QCoreApplication::processEvents();
        if (why->isVisible()) found += "the reason stays for a short name; ";
        if (!save->isEnabled()) found += "Save stays greyed out for a short name; ";
        d->reject();
    });
    EXPECT_EQ(dialogs.choose_file(r), std::nullopt);
    EXPECT_EQ(found, "");
    EXPECT_NE(dialogs.file_dialog_refusal().find("too long"), std::string::npos) << dialogs.file_dialog_refusal();
}

}  // namespace
}  // namespace platform::qt
