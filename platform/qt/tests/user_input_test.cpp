// What the user does in a view reaches the model once, and whatever the handlers of that
// gesture change on the same control is drawn.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/qt/form_view.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/h_scroll_bar.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/slider.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/text_box.h"
#include "platform/ui/tree_view.h"

namespace platform::qt {
namespace {

namespace ui = platform::ui;
using testing::qt_app;

// One form on the screen with the controls of one case.
struct Bench {
    // The members are built before this body runs, so the form exists before the Qt application
    // does. Widgets come later, in show(), and by then qt_app() and register_rich_views() must
    // have run.
    Bench() {
        qt_app();
        register_rich_views();
        ui::set_event_loop(&loop);
        form.BackColor = ui::RGB(255, 255, 255);
        // The model measures in units of 15 to a pixel: 9000 / 15 = 600 and 6000 / 15 = 400. The
        // 120 and 330 added here are the share of the window's border and title, so points and
        // sizes in the cases can be reckoned from the inner area.
        form.Move(0, 0, 9000 + 120, 6000 + 120 + 330);  // inside: 600 x 400 pixels
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the loop it
    // points to still exists.
    ~Bench() { ui::set_event_loop(nullptr); }
    // The global event loop pointer holds the address of this object's own loop; a copy would
    // share that one global and clear it when the first of the two goes.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Cases add their controls and set them up first, then call this. Pending events are worked
    // off before it returns, so positions read from the widgets afterwards belong to a form
    // already on the screen.
    QWidget* show() {
        FormView& v = FormView::attach(form);
        form.Show();
        QCoreApplication::processEvents();
        return v.widget();
    }
    // Gives null when the control has no view or when its widget is not a W, so asking for a class
    // also checks which widget the control got. It relies on attach() handing back the view that
    // show() used.
    template <class W>
    W* widget_of(ui::Control& c) {
        ControlView* v = FormView::attach(form).child_view(c);
        return v ? qobject_cast<W*>(v->widget()) : nullptr;
    }

    // Declared before the form and so destroyed after it.
    ui::FakeEventLoop loop;
    ui::Form form{"FR_Input"};
};

// A folder of the test's own with a few files in it, gone at the end.
struct Folder {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder; the name argument does the same for two folders in one program.
    explicit Folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("qt_user_input_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
        // Two files match *.isl and one does not, which the pattern case counts on. Every stream
        // is a temporary, closed at the end of its statement, so the files are complete on disk
        // when the constructor returns.
        for (const char* file : {"a.isl", "b.isl", "c.txt"}) std::ofstream(path / file) << "x";
    }
    ~Folder() { std::filesystem::remove_all(path); }
    // A copy would delete the folder while the other object still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path path;
};

// A person's double-click: press, release, the second press that the system reports as a
// double-click, release.
void double_click(QWidget* w, QPoint p) {
    // The events go straight to w, so the caller must pass the widget that really takes the mouse,
    // which for lists, grids and multi-line boxes is the viewport. The point is in that widget's
    // own coordinates.
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    // This release follows a double-click rather than a plain press; a view that raised Click on
    // every release would count one too many here.
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
}

// run builds its controls on the bench it is given and does its own checks. A failed ASSERT inside
// it leaves just that function, so the cases after it still run; what names the case in the
// failure message.
struct HandlerCase {
    const char* what;
    std::function<void(Bench&)> run;
};

// Every case: the user acts on a control, a handler of that event changes the same control,
// and the widget shows the change.
const std::vector<HandlerCase>& handler_cases() {
    static const std::vector<HandlerCase> cases = {
        {"grid: Click writes the clicked cell",
         [](Bench& b) {
             auto& g = b.form.add<ui::FlexGrid>("Grid1");
             g.Move(0, 0, 6000, 3000);
             g.Rows = 4;
             // The bars part the text into three columns, 0 to 2, so "Color" is the column 2 that
             // the handler and the checks use.
             g.FormatString = "Msg Code:  |  Message Text   | Color";
             g.SetTextMatrix(2, 2, "&H00C0FFC0&");
             g.Click.connect([&] {
                 // SetText names no cell and writes to the current one. The case therefore also
                 // needs the grid to have moved to the clicked cell before Click is raised.
                 if (g.Col() == 2) g.SetText("255");
             });
             b.show();
             auto* t = b.widget_of<QTableWidget>(g);
             ASSERT_NE(t, nullptr);
             // visualItemRect() gives viewport coordinates and the viewport receives the mouse, so
             // both must be used together.
             QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(2, 2)).center());
             EXPECT_EQ(g.TextMatrix(2, 2), "255");
             EXPECT_EQ(t->item(2, 2)->text(), "255");
         }},
        {"list: Click takes the choice back",
         [](Bench& b) {
             auto& l = b.form.add<ui::ListBox>("List1");
             l.Move(0, 0, 3000, 1500);
             for (const char* s : {"one", "two", "three"}) l.AddItem(s);
             l.ListIndex = 0;
             // Going back to 0 makes the condition false, so the handler does no more even if its
             // own assignment raises Click again.
             l.Click.connect([&] {
                 if (l.ListIndex() == 2) l.ListIndex = 0;
             });
             b.show();
             auto* q = b.widget_of<QListWidget>(l);
             ASSERT_NE(q, nullptr);
             QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, q->visualItemRect(q->item(2)).center());
             EXPECT_EQ(l.ListIndex(), 0);
             // The mouse press has already moved the widget's own row to 2, so agreement in the
             // model is not enough: the view has to move the row back.
             EXPECT_EQ(q->currentRow(), 0);
         }},
        {"combo: Change writes the text in capitals",
         [](Bench& b) {
             auto& c = b.form.add<ui::ComboBox>("Combo1");
             c.Move(0, 0, 3000, 315);
             c.AddItem("one");
             c.Text = "";
             c.Change.connect([&] {
                 const std::string upper = QString::fromStdString(c.Text()).toUpper().toStdString();
                 // The comparison ends the chain if writing Text raises Change again: "a" becomes
                 // "A", and "A" is left alone.
                 if (c.Text() != upper) c.Text = upper;
             });
             b.show();
             auto* q = b.widget_of<QComboBox>(c);
             ASSERT_NE(q, nullptr);
             ASSERT_NE(q->lineEdit(), nullptr);
             QTest::keyClicks(q->lineEdit(), "ab");
             // The second key arrives after the first rewrite: "A" becomes "Ab", then "AB". A
             // caret thrown to the start by the rewrite would give "BA" instead.
             EXPECT_EQ(c.Text(), "AB");
             EXPECT_EQ(q->lineEdit()->text(), "AB");
         }},
        {"combo: Click puts the first item back",
         [](Bench& b) {
             auto& c = b.form.add<ui::ComboBox>("Combo1");
             c.Move(0, 0, 3000, 315);
             c.Style = ui::combostyle::DropdownList;
             c.AddItem("one");
             c.AddItem("two");
             c.ListIndex = 0;
             c.Click.connect([&] {
                 if (c.ListIndex() != 0) c.ListIndex = 0;
             });
             b.show();
             auto* q = b.widget_of<QComboBox>(c);
             ASSERT_NE(q, nullptr);
             // setCurrentIndex() alone does not emit activated(), the signal Qt keeps for a choice
             // by the user, so both steps are made here.
             q->setCurrentIndex(1);  // as the user's choice from the open list arrives
             Q_EMIT q->activated(1);
             EXPECT_EQ(q->currentIndex(), 0);
             EXPECT_EQ(q->currentText(), "one");
         }},
        {"text box: Change colours the box",
         [](Bench& b) {
             auto& t = b.form.add<ui::TextBox>("Text1");
             t.Move(0, 0, 3000, 315);
             t.Text = "";
             t.Change.connect([&] { t.BackColor = ui::RGB(255, 0, 0); });
             b.show();
             auto* q = b.widget_of<QLineEdit>(t);
             ASSERT_NE(q, nullptr);
             QTest::keyClicks(q, "x");
             EXPECT_EQ(t.Text(), "x");
             // Base is the palette role behind the text in entry widgets. The colour is set while
             // the typed letter is still being reported, so the view must not drop other changes
             // along with the echo of the text.
             EXPECT_EQ(q->palette().color(QPalette::Base), QColor(255, 0, 0));
         }},
        {"multi-line text box: Change writes the text in capitals",
         [](Bench& b) {
             auto& t = b.form.add<ui::TextBox>("Text1");
             // Decides the widget class, QPlainTextEdit rather than QLineEdit, so it is set before
             // the form is shown.
             t.MultiLine = true;
             t.Move(0, 0, 3000, 1500);
             t.Text = "";
             t.Change.connect([&] {
                 const std::string upper = QString::fromStdString(t.Text()).toUpper().toStdString();
                 if (t.Text() != upper) t.Text = upper;
             });
             b.show();
             auto* q = b.widget_of<QPlainTextEdit>(t);
             ASSERT_NE(q, nullptr);
             QTest::keyClicks(q, "a");
             EXPECT_EQ(t.Text(), "A");
             EXPECT_EQ(q->toPlainText(), "A");
         }},
        {"rich text box: Change colours the box",
         [](Bench& b) {
             auto& r = b.form.add<ui::RichTextBox>("RTB1");
             r.Move(0, 0, 6000, 1500);
             r.Change.connect([&] { r.BackColor = ui::RGB(255, 0, 0); });
             b.show();
             auto* q = b.widget_of<QTextEdit>(r);
             ASSERT_NE(q, nullptr);
             QTest::keyClicks(q, "x");
             EXPECT_EQ(r.Text(), "x");
             EXPECT_EQ(q->palette().color(QPalette::Base), QColor(255, 0, 0));
         }},
        {"slider: Change snaps the value to tens",
         [](Bench& b) {
             auto& s = b.form.add<ui::Slider>("Slider1");
             s.Move(0, 0, 3000, 450);
             s.Max = 100;
             s.LargeChange = 5;
             s.Change.connect([&] {
                 // Rounds up to the next ten: a page step of 5 from 0 gives (5 + 9) / 10 * 10 = 10
                 // in whole numbers. 10 passes the test, so a second Change alters nothing.
                 if (s.Value() % 10 != 0) s.Value = (s.Value() + 9) / 10 * 10;
             });
             b.show();
             auto* q = b.widget_of<QSlider>(s);
             ASSERT_NE(q, nullptr);
             // Takes the same path as a page step by key or by a click beside the knob, with the
             // step taken from LargeChange.
             q->triggerAction(QAbstractSlider::SliderPageStepAdd);
             QCoreApplication::processEvents();
             EXPECT_EQ(s.Value(), 10);
             EXPECT_EQ(q->value(), 10);
         }},
        {"scroll bar: Scroll widens the range while the knob is dragged",
         [](Bench& b) {
             auto& bar = b.form.add<ui::HScrollBar>("HScroll1");
             bar.Move(0, 0, 4500, 255);
             bar.Max = 50;
             bar.Scroll.connect([&] { bar.Max = 100; });
             b.show();
             auto* q = b.widget_of<QScrollBar>(bar);
             ASSERT_NE(q, nullptr);
             // Qt emits sliderMoved() only while the slider is down, so the position set next
             // counts as a drag and not as a change made by the program.
             q->setSliderDown(true);
             q->setSliderPosition(35);
             EXPECT_EQ(bar.Value(), 35);
             // Checked before the knob is let go: the new range has to reach the widget during the
             // drag, and the position 35 must survive it.
             EXPECT_EQ(q->maximum(), 100);
             q->setSliderDown(false);
         }},
        {"tab strip: Click adds a tab",
         [](Bench& b) {
             auto& tabs = b.form.add<ui::TabStrip>("TabStrip1");
             tabs.Move(0, 0, 6000, 1500);
             tabs.Add("rec", "Recording Mixer");
             tabs.Add("play", "PlayBack");
             tabs.Click.connect([&] {
                 // The count limits the handler to one new tab, even if adding it leads to another
                 // Click.
                 if (tabs.Count() == 2) tabs.Add("sys", "System Mode");
             });
             b.show();
             // The tab bar is a child of the view's widget, not that widget itself, so widget_of()
             // would not find it.
             auto* q = FormView::attach(b.form).child_view(tabs)->widget()->findChild<QTabBar*>();
             ASSERT_NE(q, nullptr);
             QTest::mouseClick(q, Qt::LeftButton, {}, q->tabRect(1).center());
             EXPECT_EQ(tabs.SelectedItem()->Key, "play");
             ASSERT_EQ(q->count(), 3);
             EXPECT_EQ(q->tabText(2), "System Mode");
             // The clicked tab stays the current one although the row of tabs grew during its own
             // click.
             EXPECT_EQ(q->currentIndex(), 1);
         }},
        {"tree: Expand adds the node's children",
         [](Bench& b) {
             auto& tree = b.form.add<ui::TreeView>("TreeView1");
             tree.Move(0, 0, 4500, 3000);
             tree.Add({}, ui::tvw::Last, "TAG_A", "A");
             // A placeholder child, so that the node has something to open before its real
             // children are known.
             tree.Add("TAG_A", ui::tvw::Child, "TAG_A_wait", "...");
             tree.Expand.connect([&](ui::Node& n) {
                 // With the placeholder alone the count is 1; adding "Ann" makes it 2, so opening
                 // the node again adds nothing.
                 if (n.Children() == 1) tree.Add(n.Key(), ui::tvw::Child, "CAS_1", "Ann");
             });
             b.show();
             auto* q = b.widget_of<QTreeWidget>(tree);
             ASSERT_NE(q, nullptr);
             ASSERT_EQ(q->topLevelItemCount(), 1);
             q->topLevelItem(0)->setExpanded(true);  // as the user opens it
             QCoreApplication::processEvents();
             ASSERT_EQ(q->topLevelItemCount(), 1);
             // The item is fetched from the tree again after the events, since a view may replace
             // its items when nodes are added and an older pointer would then dangle.
             ASSERT_EQ(q->topLevelItem(0)->childCount(), 2);
             EXPECT_EQ(q->topLevelItem(0)->child(1)->text(0), "Ann");
             EXPECT_TRUE(q->topLevelItem(0)->isExpanded());
         }},
        {"file list: Click narrows the pattern",
         [](Bench& b) {
             const Folder folder("click");
             auto& files = b.form.add<ui::FileListBox>("File1");
             files.Move(0, 0, 3000, 1500);
             files.Path = folder.path.string();
             b.show();
             // Connected after the form is shown, so the list first holds all three files. The
             // click then shortens the list while the widget is still handling that click: c.txt
             // goes, a.isl and b.isl stay.
             files.Click.connect([&] { files.Pattern = "*.isl"; });
             auto* q = b.widget_of<QListWidget>(files);
             ASSERT_NE(q, nullptr);
             ASSERT_EQ(q->count(), 3);
             QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, q->visualItemRect(q->item(1)).center());
             EXPECT_EQ(files.ListCount(), 2);
             EXPECT_EQ(q->count(), 2);
         }},
        {"form: Resize names the new width in the caption",
         [](Bench& b) {
             b.form.Resize.connect([&] { b.form.Caption = "width " + std::to_string(int(b.form.Width())); });
             QWidget* w = b.show();
             // 100 pixels are 1500 units, so the width becomes 9120 + 1500 = 10620, the number
             // expected in the caption.
             w->resize(w->width() + 100, w->height());
             QCoreApplication::processEvents();
             EXPECT_EQ(b.form.Width(), 9000 + 120 + 1500);
             EXPECT_EQ(w->windowTitle(), "width 10620");
         }},
        {"check box: Click changes the caption",
         [](Bench& b) {
             auto& chk = b.form.add<ui::CheckBox>("Check1");
             chk.Move(0, 0, 3000, 315);
             chk.Caption = "off";
             // Value must already be the new one when Click is raised, or the caption would stay
             // "off".
             chk.Click.connect([&] { chk.Caption = chk.Value() ? "on" : "off"; });
             b.show();
             auto* q = b.widget_of<QCheckBox>(chk);
             ASSERT_NE(q, nullptr);
             // A check box answers clicks on its mark and text, not on its whole area. The box is
             // 200 x 21 pixels, so this point lies at the left edge, halfway down.
             QTest::mouseClick(q, Qt::LeftButton, {}, QPoint(5, 10));
             EXPECT_EQ(chk.Caption(), "on");
             EXPECT_EQ(q->text(), "on");
         }},
    };
    return cases;
}

// A fresh bench for every case keeps handlers and controls apart; several cases reuse names such
// as "Combo1" and "Text1".
TEST(UserInput, WhatTheHandlersOfAGestureChangeOnTheSameControlIsDrawn) {
    for (const HandlerCase& c : handler_cases()) {
        SCOPED_TRACE(c.what);
        Bench b;
        c.run(b);
    }
}

// The echo of what the user types writes nothing back: the caret stays where the typing
// puts it, the box can still undo the typing, and the document shown is the one typed in.
TEST(UserInput, TypingKeepsTheCaretAndTheUndoSteps) {
    // No handler is connected in this test, so whatever is written back to a widget would come
    // from the view itself.
    Bench b;
    auto& text = b.form.add<ui::TextBox>("Text1");
    text.MultiLine = true;
    text.Move(0, 0, 3000, 1500);
    text.Text = "";
    auto& rich = b.form.add<ui::RichTextBox>("RTB1");
    rich.Move(0, 1500, 6000, 1500);
    auto& combo = b.form.add<ui::ComboBox>("Combo1");
    combo.Move(0, 3000, 3000, 315);
    combo.Text = "";
    b.show();
    auto* q_text = b.widget_of<QPlainTextEdit>(text);
    auto* q_rich = b.widget_of<QTextEdit>(rich);
    auto* q_combo = b.widget_of<QComboBox>(combo);
    ASSERT_TRUE(q_text && q_rich && q_combo && q_combo->lineEdit());
    QTest::keyClicks(q_text, "abc");
    EXPECT_EQ(text.Text(), "abc");
    // Filling a QPlainTextEdit with new text clears its undo history, so an undo step left over
    // shows that the typing was not replaced.
    EXPECT_TRUE(q_text->document()->isUndoAvailable());
    // A mark on the paragraph shown: a document filled anew would not carry it.
    q_rich->document()->firstBlock().setUserState(7);
    QTest::keyClicks(q_rich, "abc");
    EXPECT_EQ(rich.Text(), "abc");
    EXPECT_EQ(rich.SelStart(), 3);
    EXPECT_EQ(q_rich->document()->firstBlock().userState(), 7);
    QTest::keyClicks(q_combo->lineEdit(), "abc");
    // Typing at the end could not tell a kept caret from a reset one, as QLineEdit::setText() puts
    // the caret at the end. From position 1 the "x" makes "axbc" with the caret at 2; a rewrite
    // would leave it at 4.
    q_combo->lineEdit()->setCursorPosition(1);
    QTest::keyClicks(q_combo->lineEdit(), "x");
    EXPECT_EQ(combo.Text(), "axbc");
    EXPECT_EQ(q_combo->lineEdit()->cursorPosition(), 2);
}

// The echo of the user's own expansion builds nothing anew: the items stay, and with them
// where the user has scrolled the tree.
TEST(UserInput, AnExpansionThatTheHandlersLeaveAloneKeepsTheItems) {
    Bench b;
    auto& tree = b.form.add<ui::TreeView>("TreeView1");
    tree.Move(0, 0, 4500, 3000);
    tree.Add({}, ui::tvw::Last, "TAG_A", "A");
    tree.Add("TAG_A", ui::tvw::Child, "CAS_1", "Ann");
    b.show();
    auto* q = b.widget_of<QTreeWidget>(tree);
    ASSERT_NE(q, nullptr);
    // Set on the widget's item alone, unknown to the model. An item built anew would give an empty
    // value for this role, which toBool() reads as false.
    constexpr int kMark = Qt::UserRole + 100;  // a mark that only the items the user saw carry
    q->topLevelItem(0)->setData(0, kMark, true);
    q->topLevelItem(0)->setExpanded(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree.Item("TAG_A").Expanded());
    EXPECT_TRUE(q->topLevelItem(0)->data(0, kMark).toBool());
}

// make hands the control back through its second parameter and must set it before returning; the
// test connects its handlers through that pointer.
struct DoubleClickCase {
    const char* kind;
    // Adds the control and shows the form; gives the widget that takes the mouse and where.
    std::function<std::pair<QWidget*, QPoint>(Bench&, ui::VisualControl*&)> make;
};

const std::vector<DoubleClickCase>& double_click_cases() {
    static const std::vector<DoubleClickCase> cases = {
        {"label",
         [](Bench& b, ui::VisualControl*& c) {
             auto& l = b.form.add<ui::Label>("Label1");
             l.Move(0, 0, 3000, 315);
             c = &l;
             b.show();
             // The view's widget takes the mouse directly for simple controls like this one, so no
             // viewport is needed.
             return std::pair{FormView::attach(b.form).child_view(l)->widget(), QPoint(5, 5)};
         }},
        {"picture box",
         [](Bench& b, ui::VisualControl*& c) {
             auto& p = b.form.add<ui::PictureBox>("Picture1");
             p.Move(0, 0, 3000, 1500);
             c = &p;
             b.show();
             return std::pair{FormView::attach(b.form).child_view(p)->widget(), QPoint(20, 20)};
         }},
        {"frame",
         [](Bench& b, ui::VisualControl*& c) {
             auto& f = b.form.add<ui::Frame>("Frame1");
             f.Move(0, 0, 3000, 1500);
             c = &f;
             b.show();
             return std::pair{FormView::attach(b.form).child_view(f)->widget(), QPoint(20, 40)};
         }},
        {"image",
         [](Bench& b, ui::VisualControl*& c) {
             auto& i = b.form.add<ui::Image>("Image1");
             i.Move(0, 0, 3000, 1500);
             c = &i;
             b.show();
             return std::pair{FormView::attach(b.form).child_view(i)->widget(), QPoint(20, 20)};
         }},
        {"text box",
         [](Bench& b, ui::VisualControl*& c) {
             auto& t = b.form.add<ui::TextBox>("Text1");
             t.Move(0, 0, 3000, 315);
             t.Text = "word";
             c = &t;
             b.show();
             // Asking for a plain QWidget accepts whatever class the single-line box uses.
             return std::pair{b.widget_of<QWidget>(t), QPoint(10, 10)};
         }},
        {"multi-line text box",
         [](Bench& b, ui::VisualControl*& c) {
             auto& t = b.form.add<ui::TextBox>("Text1");
             t.MultiLine = true;
             t.Move(0, 0, 3000, 1500);
             t.Text = "word";
             c = &t;
             b.show();
             return std::pair{b.widget_of<QPlainTextEdit>(t)->viewport(), QPoint(10, 10)};
         }},
        {"rich text box",
         [](Bench& b, ui::VisualControl*& c) {
             auto& r = b.form.add<ui::RichTextBox>("RTB1");
             r.Move(0, 0, 3000, 1500);
             r.SetText("word");
             c = &r;
             b.show();
             return std::pair{b.widget_of<QTextEdit>(r)->viewport(), QPoint(10, 10)};
         }},
        {"list box",
         [](Bench& b, ui::VisualControl*& c) {
             auto& l = b.form.add<ui::ListBox>("List1");
             l.Move(0, 0, 3000, 1500);
             l.AddItem("one");
             l.AddItem("two");
             c = &l;
             b.show();
             auto* q = b.widget_of<QListWidget>(l);
             // The item's rectangle is read after show(), once the list has its size on the
             // screen.
             return std::pair{q->viewport(), q->visualItemRect(q->item(1)).center()};
         }},
        {"file list",
         [](Bench& b, ui::VisualControl*& c) {
             // Static because the double-click comes after this function has returned; a local
             // folder would be deleted by then, with its files still listed.
             static const Folder folder("dblclick");
             auto& f = b.form.add<ui::FileListBox>("File1");
             f.Move(0, 0, 3000, 1500);
             f.Path = folder.path.string();
             c = &f;
             b.show();
             auto* q = b.widget_of<QListWidget>(f);
             return std::pair{q->viewport(), q->visualItemRect(q->item(1)).center()};
         }},
        {"grid",
         [](Bench& b, ui::VisualControl*& c) {
             auto& g = b.form.add<ui::FlexGrid>("Grid1");
             g.Move(0, 0, 6000, 3000);
             g.Rows = 2;
             g.Cols = 3;
             c = &g;
             b.show();
             auto* q = b.widget_of<QTableWidget>(g);
             // Cells count from 0, so (1, 2) is the last cell of a grid of 2 rows and 3 columns.
             return std::pair{q->viewport(), q->visualItemRect(q->item(1, 2)).center()};
         }},
        {"tree",
         [](Bench& b, ui::VisualControl*& c) {
             auto& t = b.form.add<ui::TreeView>("TreeView1");
             t.Move(0, 0, 4500, 3000);
             t.Add({}, ui::tvw::Last, "TAG_A", "A");
             c = &t;
             b.show();
             auto* q = b.widget_of<QTreeWidget>(t);
             return std::pair{q->viewport(), q->visualItemRect(q->topLevelItem(0)).center()};
         }},
        {"form",
         [](Bench& b, ui::VisualControl*& c) {
             c = &b.form;
             // Does not show the form, unlike the cases above; the test does that for this case.
             // The client area is 600 x 400 pixels, so the point is inside it.
             return std::pair{FormView::attach(b.form).client(), QPoint(300, 300)};
         }},
    };
    return cases;
}

TEST(UserInput, OneDoubleClickRaisesOneClickAndOneDblClick) {
    for (const DoubleClickCase& dc : double_click_cases()) {
        SCOPED_TRACE(dc.kind);
        Bench b;
        ui::VisualControl* c = nullptr;
        auto [w, p] = dc.make(b, c);
        if (c == &b.form) b.show();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(w, nullptr);
        std::string events;
        // Connected after the set-up, so events raised while the control is filled and shown are
        // not recorded.
        c->Click.connect([&] { events += "Click "; });
        c->DblClick.connect([&] { events += "DblClick "; });
        double_click(w, p);
        // Comparing the whole string catches a missing event, a repeated one and a wrong order
        // alike.
        EXPECT_EQ(events, "Click DblClick ");
    }
}

TEST(UserInput, ADoubleClickOnAPlainControlComesInTheSystemsOrder) {
    Bench b;
    auto& l = b.form.add<ui::Label>("Label1");
    l.Move(0, 0, 3000, 315);
    b.show();
    std::string events;
    l.MouseDown.connect([&](int16_t&, int16_t&, float&, float&) { events += "MouseDown "; });
    l.MouseUp.connect([&](int16_t&, int16_t&, float&, float&) { events += "MouseUp "; });
    l.Click.connect([&] { events += "Click "; });
    l.DblClick.connect([&] { events += "DblClick "; });
    double_click(FormView::attach(b.form).child_view(l)->widget(), QPoint(5, 5));
    // The first press and release give MouseDown, MouseUp and Click. The second press arrives as
    // DblClick in place of a MouseDown, and its release gives MouseUp without another Click.
    EXPECT_EQ(events, "MouseDown MouseUp Click DblClick MouseUp ");
}

}  // namespace
}  // namespace platform::qt
