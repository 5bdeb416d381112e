#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/qt/file_list_box_view.h"
#include "platform/qt/flex_grid_view.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/rich_text_box_view.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/qt/tree_view_view.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_box.h"
#include "platform/ui/movie.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/slider.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/web.h"
#include "platform/ui/window_placement.h"

namespace platform::qt {
namespace {

namespace ui = platform::ui;
using testing::qt_app;

class RichViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qt_app();
        register_rich_views();
        ui::set_event_loop(&loop);
        form.BackColor = ui::RGB(255, 255, 255);
        form.Move(0, 0, 9000 + 120, 6000 + 120 + 330);  // inside: 600 x 400 pixels
    }
    void TearDown() override { ui::set_event_loop(nullptr); }
    QWidget* show() {
        FormView& v = FormView::attach(form);
        form.Show();
        QCoreApplication::processEvents();
        return v.widget();
    }
    // A notes box of 400 x 200 pixels with 12-point text.
    ui::RichTextBox& add_notes_box() {
        auto& rtb = form.add<ui::RichTextBox>("RTB_ONnotes");
        rtb.Move(0, 0, 6000, 3000);
        rtb.FontSize = 12;
        return rtb;
    }
    // Gives w the keyboard focus in its active window, as a click would.
    static void focus(QWidget* w) {
        w->window()->activateWindow();
        w->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->hasFocus());
    }
    template <class W>
    W* widget_of(ui::Control& c) {
        ControlView* v = FormView::attach(form).child_view(c);
        return v ? qobject_cast<W*>(v->widget()) : nullptr;
    }
    // Saves the window's picture as a PNG and reads it back, as a person would look at it.
    QImage grab_png(const char* name) {
        QCoreApplication::processEvents();
        const QImage img = FormView::attach(form).widget()->grab().toImage();
        const QString png = QDir(QDir::tempPath()).filePath(name);
        EXPECT_TRUE(img.save(png, "PNG"));
        return QImage(png);
    }

    ui::FakeEventLoop loop;
    ui::Form form{"FR_Rich"};
};

TEST_F(RichViewsTest, EntryFieldsShowTheirBackColourAndFollowIt) {
    std::vector<ui::VisualControl*> fields = {&form.add<ui::TextBox>("Text1"), &form.add<ui::ListBox>("List1"),
                                              &form.add<ui::FileListBox>("File1"), &form.add<ui::FlexGrid>("Grid1"),
                                              &form.add<ui::TreeView>("Tree1"), &form.add<ui::RichTextBox>("Rich1")};
    for (ui::VisualControl* c : fields) c->BackColor = ui::RGB(255, 255, 0);
    show();
    for (ui::VisualControl* c : fields) {
        QWidget* w = FormView::attach(form).child_view(*c)->widget();
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 255, 0)) << c->Name();
        c->BackColor = ui::RGB(0, 128, 255);
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(0, 128, 255)) << c->Name();
    }
}

TEST_F(RichViewsTest, GridAndTreeShowTheirModelsAndClicksComeBack) {
    auto& grid = form.add<ui::FlexGrid>("Grid1");
    grid.Move(0, 0, 4500, 3000);
    grid.Rows = 4;
    grid.FormatString = "Msg Code:  |  Message Text   | Color";
    grid.SetTextMatrix(2, 1, "Truth");
    auto& tree = form.add<ui::TreeView>("TreeView1");
    tree.Move(4500, 0, 4500, 3000);
    ui::ImageList images;
    images.Add("Case", "", ui::RGB(255, 0, 0));
    tree.SetImageList(&images);
    tree.Add({}, ui::tvw::Last, "TAG_A", "A", 1, 1);
    tree.Add("TAG_A", ui::tvw::Child, "CAS_1", "Ann", 1, 1);
    show();

    auto* table = widget_of<QTableWidget>(grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->item(2, 1)->text(), "Truth");
    EXPECT_EQ(table->item(0, 1)->text(), "  Message Text   ");
    int clicks = 0;
    grid.Click.connect([&] { ++clicks; });
    Q_EMIT table->cellClicked(3, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    grid.SetTextMatrix(3, 2, "255");
    EXPECT_EQ(table->item(3, 2)->text(), "255");

    auto* qtree = widget_of<QTreeWidget>(tree);
    ASSERT_NE(qtree, nullptr);
    ASSERT_EQ(qtree->topLevelItemCount(), 1);
    QTreeWidgetItem* child = qtree->topLevelItem(0)->child(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(0), "Ann");
    EXPECT_FALSE(child->icon(0).isNull());
    std::string clicked;
    tree.NodeClick.connect([&](ui::Node& n) { clicked = n.Key(); });
    Q_EMIT qtree->itemClicked(child, 0);
    EXPECT_EQ(clicked, "CAS_1");
    tree.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(qtree->topLevelItemCount(), 0);

    const QImage img = grab_png("rich_views_grid_tree.png");
    EXPECT_EQ(img.size(), QSize(600, 400));
}

TEST_F(RichViewsTest, RichTextBoxShowsFormatsAndTakesEditsBack) {
    auto& rtb = add_notes_box();
    rtb.SetText("Notes\r\nsecond");
    rtb.SelStart = 0;
    rtb.SelLength = 5;
    rtb.SetSelBold(true);
    rtb.SetSelColor(ui::RGB(255, 0, 0));
    rtb.SelStart = 7;
    rtb.SetSelAlignment(ui::rtfalign::Right);
    show();
    auto* edit = widget_of<QTextEdit>(rtb);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), "Notes\nsecond");
    const QTextBlock first = edit->document()->begin();
    EXPECT_TRUE(first.begin().fragment().charFormat().font().bold());
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(first.next().blockFormat().alignment() & Qt::AlignRight);
    // Qt's document read back is the model's document.
    const ui::RichDocument back = RichTextBoxView::read(*edit->document());
    EXPECT_EQ(back.plain_text(), rtb.Text());
    for (std::size_t i = 0; i < back.chars.size(); ++i) EXPECT_EQ(back.chars[i].format, rtb.document().chars[i].format) << i;
    EXPECT_EQ(back.last_align, ui::rtfalign::Right);

    // The user types at the end: the model follows, positions counted with CR LF.
    int changes = 0;
    rtb.Change.connect([&] { ++changes; });
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "!");
    EXPECT_EQ(rtb.Text(), "Notes\r\nsecond!");
    EXPECT_EQ(rtb.SelStart(), 14);
    EXPECT_GE(changes, 1);
    rtb.SelStart = 7;
    rtb.SelLength = 3;
    focus(edit);  // the box shows its selection only while it has the focus
    EXPECT_EQ(edit->textCursor().selectedText(), "sec");
    grab_png("rich_views_rich_text.png");
}

// Pixels of the picture in the highlight colour of a focused selection.
int highlighted(const QImage& img, const QColor& highlight) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == highlight) ++n;
    return n;
}

TEST_F(RichViewsTest, RichTextSelectionShowsOnlyWhileTheBoxHasTheFocus) {
    auto& rtb = form.add<ui::RichTextBox>("RTB1");
    rtb.Move(0, 0, 6000, 3000);
    rtb.FontSize = 12;
    rtb.SetText("Calibration ended\r\nProfile");
    auto& other = form.add<ui::TextBox>("Text1");
    other.Move(0, 3600, 3000, 300);
    show();
    auto* edit = widget_of<QTextEdit>(rtb);
    ASSERT_NE(edit, nullptr);
    const QColor highlight = edit->palette().color(QPalette::Active, QPalette::Highlight);
    focus(widget_of<QWidget>(other));
    rtb.SelStart = 0;
    rtb.SelLength = 11;  // set in code while another control has the focus
    EXPECT_EQ(highlighted(grab_png("rich_views_selection_hidden.png"), highlight), 0);
    EXPECT_EQ(rtb.SelText(), "Calibration");

    focus(edit);
    EXPECT_GT(highlighted(grab_png("rich_views_selection_shown.png"), highlight), 100);
    EXPECT_EQ(edit->textCursor().selectedText(), "Calibration");

    focus(widget_of<QWidget>(other));  // losing the focus hides it again; the model keeps it
    EXPECT_EQ(highlighted(grab_png("rich_views_selection_left.png"), highlight), 0);
    EXPECT_EQ(rtb.SelStart(), 0);
    EXPECT_EQ(rtb.SelLength(), 11);
}

// A long text coloured whole and then given a caret at 0 is shown from its first line, as
// the end-of-test report is written into its box.
TEST_F(RichViewsTest, ACaretSetToTheStartAfterAWholeSelectionShowsTheTop) {
    auto& rtb = form.add<ui::RichTextBox>("RTB1");
    rtb.Move(0, 0, 6000, 1500);
    show();
    auto* edit = widget_of<QTextEdit>(rtb);
    ASSERT_NE(edit, nullptr);
    std::string text = "Heading\r\n";
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    rtb.SetText(text);
    QCoreApplication::processEvents();  // laid out, as a box that shows a text is
    rtb.SelStart = 0;
    rtb.SelLength = rtb.length();
    rtb.SetSelColor(ui::RGB(255, 255, 255));
    rtb.SelStart = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(rtb.SelLength(), 0);
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0);
    EXPECT_EQ(edit->textCursor().position(), 0);
}

// A click can end a selection without moving the caret: below the text when the caret
// stands at the end, or on the caret's own place. The model then has no selection either.
TEST_F(RichViewsTest, AClickThatEndsTheSelectionWhereTheCaretStandsLeavesTheModelNone) {
    auto& rtb = add_notes_box();
    show();
    auto* edit = widget_of<QTextEdit>(rtb);
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* gesture;
        bool bold_first;  // as the toolbar's Bold does: the box takes the document again
        int32_t caret;    // where the caret stands in the model afterwards
    };
    for (const Case& c : {Case{"below the text", true, 19}, Case{"on the caret", false, 12}}) {
        SCOPED_TRACE(c.gesture);
        rtb.SetText("first line\r\nabc def");
        focus(edit);
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        ASSERT_EQ(rtb.SelText(), "abc def");
        if (c.bold_first) rtb.SetSelBold(true);
        const QPoint caret = edit->cursorRect().center();
        ASSERT_EQ(edit->textCursor().position(), c.caret - 1);  // Qt counts the line break as one
        const QPoint at = c.bold_first ? QPoint(caret.x(), edit->viewport()->height() - 4) : caret;
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(edit->textCursor().hasSelection());
        EXPECT_EQ(edit->textCursor().position(), c.caret - 1);
        EXPECT_EQ(rtb.SelStart(), c.caret);
        EXPECT_EQ(rtb.SelLength(), 0);
        EXPECT_EQ(rtb.SelText(), "");
    }
}

// A format set with nothing selected is what the user types next at the caret: on screen
// and in the model, for each kind of format.
TEST_F(RichViewsTest, TextTypedAtTheCaretTakesTheFormatSetThere) {
    auto& rtb = add_notes_box();
    show();
    auto* edit = widget_of<QTextEdit>(rtb);
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool(const ui::CharFormat&)> has;
    };
    const Case cases[] = {
        {"bold", [&] { rtb.SetSelBold(true); }, [](const ui::CharFormat& f) { return f.bold; }},
        {"italic", [&] { rtb.SetSelItalic(true); }, [](const ui::CharFormat& f) { return f.italic; }},
        {"underline", [&] { rtb.SetSelUnderline(true); }, [](const ui::CharFormat& f) { return f.underline; }},
        {"red", [&] { rtb.SetSelColor(ui::RGB(255, 0, 0)); }, [](const ui::CharFormat& f) { return f.colour == 255; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rtb.SetText("plain");
        focus(edit);
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(rtb.SelStart(), 5);
        c.set();
        QTest::keyClicks(edit, "zz");
        ASSERT_EQ(rtb.Text(), "plainzz");
        const auto& chars = rtb.document().chars;
        EXPECT_FALSE(c.has(chars[4].format));
        EXPECT_TRUE(c.has(chars[5].format));
        EXPECT_TRUE(c.has(chars[6].format));
        const ui::RichDocument shown = RichTextBoxView::read(*edit->document());
        EXPECT_TRUE(c.has(shown.chars[6].format));
    }
    grab_png("rich_views_typed_format.png");
}

// The format set at the caret lasts while the caret stays: through the focus going away and
// coming back and a click on the caret's own place; once the caret moved, it is gone.
TEST_F(RichViewsTest, TheFormatSetAtTheCaretLastsUntilTheCaretMoves) {
    auto& rtb = add_notes_box();
    auto& other = form.add<ui::TextBox>("Text3");
    other.Move(0, 3600, 3000, 300);
    show();
    auto* edit = widget_of<QTextEdit>(rtb);
    ASSERT_NE(edit, nullptr);
    rtb.SetText("plain");
    focus(edit);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    rtb.SetSelBold(true);
    focus(widget_of<QWidget>(other));
    focus(edit);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect().center());
    ASSERT_EQ(rtb.SelStart(), 5);
    QTest::keyClicks(edit, "b");
    EXPECT_TRUE(rtb.document().chars[5].format.bold);

    rtb.SetSelBold(false);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, "b");  // after the moved caret: the format of the character before
    ASSERT_EQ(rtb.Text(), "plainbb");
    EXPECT_TRUE(rtb.document().chars[6].format.bold);
}

// A text box, of one line or several, tells its model what the user selects, in the model's
// characters (a line break counts two), and that a click on the caret's place ended it; a
// selection set in code shows where the model's characters put it.
TEST_F(RichViewsTest, ATextBoxTellsItsModelWhatTheUserSelects) {
    auto& line = form.add<ui::TextBox>("Text1");
    line.Move(0, 0, 3000, 315);
    line.Text = "ab cd";
    auto& multi = form.add<ui::TextBox>("Text2");
    multi.MultiLine = true;
    multi.Move(0, 600, 3000, 1500);
    multi.Text = "ab\r\ncd";
    show();
    for (ui::TextBox* box : {&line, &multi}) {
        SCOPED_TRACE(box->Name());
        QWidget* w = widget_of<QWidget>(*box);
        ASSERT_NE(w, nullptr);
        focus(w);
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(box->SelText(), "cd");
        EXPECT_EQ(box->SelStart(), box == &line ? 3 : 4);
        const QPoint caret = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QWidget* under = w->childAt(caret) ? w->childAt(caret) : w;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w, caret));
        EXPECT_EQ(box->SelStart(), box == &line ? 3 : 4);
        EXPECT_EQ(box->SelLength(), 0);
        QTest::keyClicks(w, "x");  // typed where the model says the caret is
        EXPECT_EQ(box->Text(), box == &line ? "ab xcd" : "ab\r\nxcd");
        EXPECT_EQ(box->SelStart(), box == &line ? 4 : 5);
        box->SelStart = box == &line ? 3 : 4;  // and a selection set in code shows as the model counts it
        box->SelLength = 3;
        EXPECT_EQ(w->inputMethodQuery(Qt::ImCurrentSelection).toString(), "xcd");
    }
}

TEST_F(RichViewsTest, PictureButtonsShowTheirPicturesAndLeaveTheBoxOnTheBarFree) {
    const auto dir = std::filesystem::temp_directory_path() / ("toolbar_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream xpm(dir / "red.xpm");
        xpm << "/* XPM */\nstatic const char *red[] = {\n\"16 16 1 1\",\n\"r c #FF0000\",\n";
        for (int y = 0; y < 16; ++y) xpm << "\"rrrrrrrrrrrrrrrr\"" << (y < 15 ? ",\n" : "\n");
        xpm << "};\n";
    }
    auto& images = form.add<ui::ImageList>("imlToolbarIcons");
    auto& tb = form.add<ui::Toolbar>("Toolbar1");
    tb.Move(0, 0, 8775, 390);
    tb.SetImageList(&images);
    for (int i = 0; i < 11; ++i) {
        images.Add("k" + std::to_string(i));
        tb.Add("k" + std::to_string(i), "", ui::tbrstyle::Default, "k" + std::to_string(i));
    }
    auto& box = tb.add<ui::TextBox>("Text3");
    box.Move(4350, 30, 4335, 285);
    QWidget* w = show();
    // The pictures come after the view was made, as the program's load gives them.
    images.Clear();
    for (int i = 0; i < 11; ++i) images.Add("k" + std::to_string(i), (dir / "red.xpm").string());
    QCoreApplication::processEvents();  // the toolbar made again
    QCoreApplication::processEvents();  // and laid out

    auto* bar = widget_of<QToolBar>(tb);
    int rightmost = 0;
    for (QAction* a : bar->actions()) {
        QWidget* b = bar->widgetForAction(a);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(a->icon().isNull());
        rightmost = std::max(rightmost, b->geometry().right());
    }
    auto* line = qobject_cast<QLineEdit*>(FormView::attach(form).child_view(tb)->child_view(box)->widget());
    ASSERT_NE(line, nullptr);
    const QRect field = line->geometry();
    EXPECT_LT(rightmost, field.left());
    const QImage img = w->grab().toImage();
    int red = 0;
    for (int x = 0; x < field.left(); ++x)
        for (int y = 0; y < 26; ++y) red += img.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 11 * 100);
    std::filesystem::remove_all(dir);
}

// Every way a person moves a slider's knob reaches the model as a move of the user's
// (Scroll, then Change): keys, a click in the track, the wheel, and a middle click that sets
// the knob where it lands, besides a drag.
TEST_F(RichViewsTest, EveryUserMoveOfASliderScrollsTheModel) {
    auto& slider = form.add<ui::Slider>("Slider1");
    slider.Move(0, 0, 3000, 450);
    slider.Max = 100;
    slider.Value = 50;
    show();
    auto* qs = widget_of<QSlider>(slider);
    ASSERT_NE(qs, nullptr);
    std::vector<std::string> seen;
    slider.Scroll.connect([&] { seen.push_back("Scroll " + std::to_string(slider.Value())); });
    slider.Change.connect([&] { seen.push_back("Change " + std::to_string(slider.Value())); });

    QTest::keyClick(qs, Qt::Key_End);
    QTest::keyClick(qs, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"Scroll 100", "Change 100", "Scroll 99", "Change 99"}));
    seen.clear();

    const QPoint centre = qs->rect().center();
    QWheelEvent wheel(centre, qs->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(qs, &wheel);
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u) << "the wheel";
    EXPECT_EQ(seen[0], "Scroll " + std::to_string(qs->value()));
    EXPECT_EQ(slider.Value(), qs->value());
    seen.clear();

    const QPoint near_left(qs->width() / 10, qs->height() / 2);
    QTest::mouseClick(qs, Qt::MiddleButton, Qt::NoModifier, near_left);
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u) << "the middle click";
    EXPECT_LT(slider.Value(), 30);
    EXPECT_EQ(slider.Value(), qs->value());
    seen.clear();

    slider.Value = 40;  // code moves the knob: Change alone
    EXPECT_EQ(seen, (std::vector<std::string>{"Change 40"}));
}

// A slider whose Scroll handler lets events run (as the player's seek does) gets a click in
// its track whose let-go is already waiting: the knob moves one page and stays there, rather
// than going on stepping as if the button were still held.
TEST_F(RichViewsTest, AClickInASlidersTrackStepsOnceWhenItsHandlerLetsEventsRun) {
    auto& slider = form.add<ui::Slider>("Slider1");
    slider.Move(0, 0, 3000, 450);
    slider.Max = 100;
    slider.LargeChange = 5;
    show();
    auto* qs = widget_of<QSlider>(slider);
    ASSERT_NE(qs, nullptr);
    int scrolls = 0;
    slider.Scroll.connect([&] {
        ++scrolls;
        QCoreApplication::processEvents();
    });
    QStyleOptionSlider opt;
    opt.initFrom(qs);
    opt.orientation = qs->orientation();
    opt.minimum = qs->minimum();
    opt.maximum = qs->maximum();
    opt.tickPosition = qs->tickPosition();
    const QRect groove = qs->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, qs);
    const QPointF at(qs->width() * 0.9, groove.center().y());
    const QPointF global = qs->mapToGlobal(at);
    QCoreApplication::postEvent(
        qs, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(qs, &press);
    QTest::qWait(1000);  // past the toolkit's repeat delay of a held button
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(qs->value(), 5);
}

// A step waits for the input that made it to be done. Code that sets Value meanwhile does not
// undo the user's move; a slider taken away meanwhile takes its step with it.
TEST_F(RichViewsTest, AStepWaitingItsTurnIsTheUsersMoveOrGoesWithItsSlider) {
    auto& slider = form.add<ui::Slider>("Slider1");
    slider.Move(0, 0, 3000, 450);
    slider.Max = 100;
    show();
    auto* qs = widget_of<QSlider>(slider);
    ASSERT_NE(qs, nullptr);
    std::vector<std::string> seen;
    slider.Scroll.connect([&] { seen.push_back("Scroll " + std::to_string(slider.Value())); });
    QTest::keyClick(qs, Qt::Key_End);
    slider.Value = 20;  // the program's own following, before the step's turn
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"Scroll 100"}));
    EXPECT_EQ(slider.Value(), 100);
    EXPECT_EQ(qs->value(), 100);

    QTest::keyClick(qs, Qt::Key_Home);
    form.remove(slider);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(RichViewsTest, ToolbarSliderTabsProgressFilesAndMovie) {
    auto& tb = form.add<ui::Toolbar>("Toolbar1");
    tb.Move(0, 0, 9000, 420);
    tb.Add("Bold", "Bold");
    tb.Add("Save", "Save");
    auto& slider = form.add<ui::Slider>("Slider2");
    slider.Move(0, 600, 3000, 450);
    slider.Max = 100;
    slider.Value = 100;
    auto& tabs = form.add<ui::TabStrip>("TabStrip1");
    tabs.Move(3000, 600, 6000, 1500);
    tabs.Add("rec", "Recording Mixer");
    tabs.Add("play", "PlayBack");
    auto& bar = form.add<ui::ProgressBar>("ProgressBar1");
    bar.Move(0, 1200, 3000, 300);
    bar.Value = 50;
    const auto dir = std::filesystem::temp_directory_path() / ("rich_views_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "A.ISL") << "x";
    std::ofstream(dir / "b.txt") << "x";
    auto& files = form.add<ui::FileListBox>("File1");
    files.Move(0, 2250, 3000, 1500);
    files.Pattern = "*.isl";
    files.Path = dir.string();
    auto& movie = form.add<ui::Movie>("Flash1");
    movie.Move(3000, 2250, 3000, 1500);
    movie.TotalFrames = 10;
    auto& browser = form.add<ui::WebBrowser>("WebBrowser1");
    browser.Move(6000, 2250, 3000, 1500);
    browser.Navigate("example.org");
    show();
    auto* page = widget_of<QLabel>(browser);
    ASSERT_NE(page, nullptr);
    // Without the engine the control's own page says so and names the address.
    EXPECT_TRUE(page->text().contains("https://example.org"));
    EXPECT_TRUE(page->text().contains("without its web browser engine"));
    browser.Navigate("ftp://example.org");
    EXPECT_TRUE(page->text().contains("Only http and https")) << page->text().toStdString();

    auto* qtb = widget_of<QToolBar>(tb);
    ASSERT_NE(qtb, nullptr);
    ASSERT_EQ(qtb->actions().size(), 2);
    std::string pressed;
    tb.ButtonClick.connect([&](ui::ToolButton& b) { pressed = b.Key; });
    qtb->actions().at(1)->trigger();
    EXPECT_EQ(pressed, "Save");

    auto* qs = widget_of<QSlider>(slider);
    ASSERT_NE(qs, nullptr);
    EXPECT_EQ(qs->value(), 100);
    std::vector<int> changes;
    slider.Change.connect([&] { changes.push_back(slider.Value()); });
    qs->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.Value(), 95);
    slider.Value = 0;
    EXPECT_EQ(qs->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{95, 0}));

    auto* qtabs = FormView::attach(form).child_view(tabs)->widget()->findChild<QTabBar*>();
    ASSERT_NE(qtabs, nullptr);
    EXPECT_EQ(qtabs->count(), 2);
    int tab_clicks = 0;
    tabs.Click.connect([&] { ++tab_clicks; });
    qtabs->setCurrentIndex(1);
    EXPECT_EQ(tabs.SelectedItem()->Key, "play");
    EXPECT_EQ(tab_clicks, 1);

    auto* qbar = widget_of<QProgressBar>(bar);
    ASSERT_NE(qbar, nullptr);
    EXPECT_EQ(qbar->value(), 500);

    auto* qfiles = widget_of<QListWidget>(files);
    ASSERT_NE(qfiles, nullptr);
    ASSERT_EQ(qfiles->count(), 1);
    EXPECT_EQ(qfiles->item(0)->text(), "A.ISL");
    int dbl = 0;
    files.DblClick.connect([&] { ++dbl; });
    Q_EMIT qfiles->itemDoubleClicked(qfiles->item(0));
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(files.FileName(), "A.ISL");

    // The movie's drawn mark moves with its frames.
    const QImage before = grab_png("rich_views_movie_0.png");
    movie.GotoFrame(9);
    const QImage after = grab_png("rich_views_movie_9.png");
    EXPECT_NE(before.copy(200, 150, 200, 100), after.copy(200, 150, 200, 100));
    std::filesystem::remove_all(dir);
}

TEST_F(RichViewsTest, PlacedWindowStaysOnTopAtItsCorner) {
    QWidget* w = show();
    ui::set_always_on_top(form, true);
    ui::place_window(form, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(0, 0));
}

TEST(QtDesktopServices, InstallsTheServices) {
    qt_app();
    {
        QtDesktopServices services;
        EXPECT_EQ(ui::print_service(), &services.printing());
        EXPECT_EQ(ui::tray_service(), &services.tray());
    }
    EXPECT_EQ(ui::print_service(), nullptr);
}

}  // namespace
}  // namespace platform::qt
