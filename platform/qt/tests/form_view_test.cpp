#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QImage>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>

#include "platform/qt/form_view.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/qt/tests/run_command.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/list_box.h"
#include "platform/ui/control_array.h"
#include "platform/ui/h_scroll_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/option_button.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/shape.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_placement.h"

namespace platform::qt {
namespace {

namespace ui = platform::ui;
using testing::qt_app;

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Counts the closes that the window system asks of a window.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~CloseWatch() override {
        if (w_) w_->removeEventFilter(this);
    }
    int from_window_system = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close && e->spontaneous()) ++from_window_system;
        return false;
    }

private:
    QPointer<QWidget> w_;
};

class FormViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        qt_app();
        form.Caption = "TavrixPro";
        form.BackColor = ui::RGB(255, 255, 255);
        form.Move(0, 0, 6000 + 120, 4500 + 120 + 330);  // inside: 400 x 300 pixels
    }
    QWidget* show() {
        FormView& v = FormView::attach(form);
        form.Show();
        QCoreApplication::processEvents();
        return v.widget();
    }
    // Another window, shown beside the test's own.
    static QWidget* show_beside(ui::Form& other) {
        other.Move(600, 600, 3000, 2000);
        FormView::attach(other);
        other.Show();
        return FormView::find(other)->widget();
    }
    ControlView* view_of(ui::Control& c) { return FormView::attach(form).child_view(c); }

    ui::Form form{"FR_Test"};
};

TEST_F(FormViewTest, ShownFormWithLabelButtonAndDrawnLineGrabsToPng) {
    auto& lbl = form.add<ui::Label>("Label1");
    lbl.Caption = "Status";
    lbl.BackColor = ui::RGB(0, 0, 255);
    lbl.Move(150, 150, 1500, 300);  // 10,10 100x20 px
    auto& cmd = form.add<ui::CommandButton>("Command1");
    cmd.Caption = "Start";
    cmd.Move(3000, 150, 1500, 450);
    auto& pic = form.add<ui::PictureBox>("Picture1");
    pic.BorderStyle = ui::borderstyle::None;
    pic.BackColor = ui::RGB(0, 0, 0);
    pic.Move(150, 1500, 3000, 1500);  // 10,100 200x100 px
    pic.ScaleMode = ui::scalemode::Pixel;
    pic.DrawWidth = 3;
    pic.Line(0, 50, 199, 50, ui::RGB(255, 0, 0));

    QWidget* w = show();
    EXPECT_EQ(w->windowTitle(), "TavrixPro");
    const QImage img = w->grab().toImage();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("form.png");
    ASSERT_TRUE(img.save(png, "PNG"));
    const QImage back(png);
    ASSERT_EQ(back.size(), QSize(400, 300));
    EXPECT_EQ(at(back, 300, 250), QColor(255, 255, 255));  // form background
    EXPECT_EQ(at(back, 105, 25), QColor(0, 0, 255));       // right part of the label, past its text
    EXPECT_EQ(at(back, 110, 150), QColor(255, 0, 0));      // the line across the picture box
    EXPECT_EQ(at(back, 110, 140), QColor(0, 0, 0));        // picture box background above it
    EXPECT_EQ(at(back, 50, 150), QColor(255, 0, 0));

    auto* button = qobject_cast<QPushButton*>(view_of(cmd)->widget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Start");
    EXPECT_EQ(button->geometry(), QRect(200, 10, 100, 30));
}

struct Panel : ui::VisualControl {
    explicit Panel(std::string name) : VisualControl(std::move(name)) {}
    const char* kind() const override { return "UserControl"; }
};

TEST_F(FormViewTest, ControlsMadeOfControlsShowTheirParts) {
    auto& panel = form.add<Panel>("GUI1");
    panel.BackColor = ui::RGB(0, 128, 0);
    panel.Move(0, 0, 1500, 1500);
    auto& part = panel.add<ui::PictureBox>("Picture3");
    part.BorderStyle = ui::borderstyle::None;
    part.BackColor = ui::RGB(255, 255, 0);
    part.Move(750, 750, 750, 750);
    const QImage img = show()->grab().toImage();
    EXPECT_EQ(at(img, 10, 10), QColor(0, 128, 0));
    EXPECT_EQ(at(img, 60, 60), QColor(255, 255, 0));
}

TEST_F(FormViewTest, ModelChangesReachTheWidgets) {
    auto& lbl = form.add<ui::Label>("Label1");
    lbl.Move(0, 0, 1500, 300);
    show();
    auto* q = qobject_cast<QLabel*>(view_of(lbl)->widget());
    ASSERT_NE(q, nullptr);
    lbl.Caption = "&Level && more";
    lbl.Left = 300;
    lbl.Visible = false;
    EXPECT_EQ(q->text(), "Level & more");
    EXPECT_EQ(q->x(), 20);
    EXPECT_FALSE(q->isVisible());
    // A control added after the window was made gets its view too.
    auto& late = form.add<ui::TextBox>("Text1");
    ASSERT_NE(view_of(late), nullptr);
    // The form's Caption and size.
    form.Caption = "Other";
    form.Width = 3000 + 120;
    EXPECT_EQ(FormView::attach(form).widget()->windowTitle(), "Other");
    EXPECT_EQ(FormView::attach(form).widget()->width(), 200);
}

// Pixels of the grab inside r that are within 40 of c in each channel.
int count_near(const QImage& img, QRect r, QColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= 40 && std::abs(p.green() - c.green()) <= 40 &&
                std::abs(p.blue() - c.blue()) <= 40)
                ++n;
        }
    return n;
}

TEST_F(FormViewTest, DisabledLabelShowsGreyedTextWhateverItsForeColour) {
    form.BackColor = ui::RGB(0, 0, 0);
    auto& lbl = form.add<ui::Label>("Label1");
    lbl.Caption = "Basic Basic";
    lbl.FontBold = true;
    lbl.ForeColor = ui::RGB(255, 255, 255);
    lbl.Move(150, 150, 3000, 450);  // 10,10 200x30 px
    show();
    auto* client = FormView::attach(form).client();
    const QRect text(10, 10, 200, 30);
    const QColor white(255, 255, 255), grey = to_qcolor(ui::syscolour::GrayText);
    EXPECT_GT(count_near(client->grab().toImage(), text, white), 10);

    lbl.Enabled = false;
    lbl.ForeColor = ui::RGB(255, 255, 254);  // a new colour keeps the disabled look
    QCoreApplication::processEvents();
    QImage img = client->grab().toImage();
    EXPECT_EQ(count_near(img, text, white), 0);
    EXPECT_GT(count_near(img, text, grey), 10);

    lbl.Enabled = true;
    QCoreApplication::processEvents();
    EXPECT_GT(count_near(client->grab().toImage(), text, white), 10);
}

// The lines of dark text inside r, top to bottom: for each, the first and last column
// that has any of its ink.
std::vector<std::pair<int, int>> text_lines(const QImage& img, QRect r) {
    std::vector<std::pair<int, int>> lines;
    bool in_line = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int first = -1, last = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.red() < 100 && p.green() < 100 && p.blue() < 100) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) {
            in_line = false;
            continue;
        }
        if (!in_line) lines.push_back({first, last});
        lines.back() = {std::min(lines.back().first, first), std::max(lines.back().second, last)};
        in_line = true;
    }
    return lines;
}

TEST_F(FormViewTest, ButtonCaptionsWrapOnWordsInCentredLinesAndGraphicalFacesAreFlat) {
    struct Case {
        const char* caption;
        int16_t style;
        QRect px;  // the button on the form
        std::size_t fewest, most;  // lines, whichever sans-serif font stands in
        bool inside;               // every line fits between the edges
    };
    const Case cases[] = {
        {"Show Profile and Graphs", 0, {10, 10, 81, 45}, 2, 3, true},
        {"Show Profile and Graphs", 1, {110, 10, 81, 45}, 2, 3, true},
        {"NEW TEST", 1, {210, 10, 55, 53}, 2, 2, true},
        {"Supercalifragilistic", 0, {10, 100, 60, 30}, 1, 1, false},  // never broken inside the word
    };
    for (const Case& c : cases) {
        auto& b = form.add<ui::CommandButton>("Command" + std::to_string(&c - cases));
        b.Caption = c.caption;
        b.Style = c.style;
        b.FontBold = true;
        if (c.style == 1) b.BackColor = ui::RGB(135, 194, 187);
        b.Move(to_twips(c.px.x()), to_twips(c.px.y()), to_twips(c.px.width()), to_twips(c.px.height()));
    }
    show();
    const QImage img = FormView::attach(form).client()->grab().toImage();
    img.save(QDir(QDir::tempPath()).filePath("form_button_captions.png"), "PNG");
    for (const Case& c : cases) {
        const QRect inner = c.px.adjusted(3, 3, -3, -3);  // past the bevel
        const auto lines = text_lines(img, inner);
        EXPECT_GE(lines.size(), c.fewest) << c.caption << " style " << c.style;
        EXPECT_LE(lines.size(), c.most) << c.caption << " style " << c.style;
        // A graphical button's face is its back colour itself, not a shade of it.
        if (c.style == 1) {
            EXPECT_EQ(at(img, c.px.left() + 3, c.px.top() + 3), QColor(135, 194, 187)) << c.caption;
        }
        if (!c.inside) continue;
        for (auto [first, last] : lines) {
            const int left = first - c.px.left(), right = c.px.right() - last;
            EXPECT_GT(left, 3) << c.caption;
            EXPECT_GT(right, 3) << c.caption;
            EXPECT_LE(std::abs(left - right), 2) << c.caption << ": " << left << " and " << right;
        }
    }
}

TEST_F(FormViewTest, CheckAndOptionMarksShowInTheirBoxWhateverTheForeColour) {
    form.BackColor = ui::RGB(0, 0, 255);
    auto& check = form.add<ui::CheckBox>("Check1");
    auto& option = form.add<ui::OptionButton>("Option1");
    for (ui::VisualControl* c : std::initializer_list<ui::VisualControl*>{&check, &option}) {
        c->ForeColor = ui::RGB(255, 255, 255);
        c->BackColor = ui::RGB(0, 0, 255);
    }
    check.Caption = "Use Vorn";
    check.Move(150, 150, 1800, 300);  // 10,10 120x20 px
    option.Caption = "LOVE";
    option.Move(150, 750, 1800, 300);  // 10,50 120x20 px
    show();
    auto* client = FormView::attach(form).client();
    // The mark is the only dark ink: the caption is white and the box's frame a shade of blue.
    const QColor dark(20, 20, 20);
    const QRect check_box(10, 10, 20, 20), option_box(10, 50, 20, 20);
    EXPECT_EQ(count_near(client->grab().toImage(), check_box, dark), 0);
    EXPECT_EQ(count_near(client->grab().toImage(), option_box, dark), 0);

    check.Value = ui::checkvalue::Checked;
    option.Value = true;
    QCoreApplication::processEvents();
    QImage img = client->grab().toImage();
    img.save(QDir(QDir::tempPath()).filePath("form_marks.png"), "PNG");
    EXPECT_GT(count_near(img, check_box, dark), 5);
    EXPECT_GT(count_near(img, option_box, dark), 5);

    // A fore colour set afterwards leaves the mark as it is.
    check.ForeColor = ui::RGB(255, 255, 254);
    option.ForeColor = ui::RGB(255, 255, 254);
    QCoreApplication::processEvents();
    img = client->grab().toImage();
    EXPECT_GT(count_near(img, check_box, dark), 5);
    EXPECT_GT(count_near(img, option_box, dark), 5);
}

TEST_F(FormViewTest, AGraphicalCheckBoxIsAButtonThatStaysDownWhileChecked) {
    auto& toggle = form.add<ui::CheckBox>("Check3");
    toggle.Caption = "Disable Mixer (Manual Override)";
    toggle.Style = 1;
    toggle.BackColor = ui::RGB(135, 194, 187);
    toggle.Move(150, 150, 3300, 420);  // 10,10 220x28 px
    show();
    auto* client = FormView::attach(form).client();
    const QColor face(135, 194, 187), light(255, 255, 255), dark(64, 64, 64);
    auto grab = [&] {
        QCoreApplication::processEvents();
        return client->grab().toImage();
    };
    // Up: a light top-left edge, a dark bottom-right one, the face in the back colour, no box.
    QImage up = grab();
    up.save(QDir(QDir::tempPath()).filePath("form_toggle_up.png"), "PNG");
    EXPECT_EQ(at(up, 10, 10), light);
    EXPECT_EQ(at(up, 229, 37), dark);
    EXPECT_EQ(at(up, 14, 14), face);
    EXPECT_EQ(at(up, 14, 30), face);  // where a box's mark would stand

    // A click anywhere on it, far from where a box would be, checks it, and it stays down.
    QTest::mouseClick(view_of(toggle)->widget(), Qt::LeftButton, {}, QPoint(210, 20));
    EXPECT_EQ(toggle.Value(), ui::checkvalue::Checked);
    QImage down = grab();
    down.save(QDir(QDir::tempPath()).filePath("form_toggle_down.png"), "PNG");
    EXPECT_EQ(at(down, 10, 10), dark);
    EXPECT_EQ(at(down, 229, 37), light);
    EXPECT_EQ(at(down, 14, 14) == light ? at(down, 15, 14) : at(down, 14, 14), face);  // a light chequer
    EXPECT_NE(at(down, 14, 14), at(down, 15, 14));

    toggle.Value = ui::checkvalue::Unchecked;  // by code
    EXPECT_EQ(at(grab(), 10, 10), light);
}

TEST_F(FormViewTest, GraphicalControlsStayBehindWindowedOnes) {
    ui::ControlArray<ui::Label> Label11(form, "Label11");
    auto& lbl = Label11.add(0);
    lbl.Move(0, 0, 1500, 300);
    auto& cover = form.add<ui::PictureBox>("GUI1");
    cover.Move(0, 0, 6000, 4500);
    auto& shape = cover.add<ui::Shape>("Shape1");
    lbl.ZOrder(0);  // a label brought to the front is still under the picture box
    QWidget* w = show();
    QWidget* hit = w->childAt(QPoint(5, 5));
    EXPECT_EQ(hit, view_of(cover)->widget());
    EXPECT_NE(FormView::attach(form).child_view(cover)->child_view(shape), nullptr);
}

TEST_F(FormViewTest, AHostedPanelShowsWithItsPartsAndLeavesWithItsOwner) {
    auto panel = std::make_unique<ui::PictureBox>("Panel");
    panel->BorderStyle = ui::borderstyle::None;
    panel->BackColor = ui::RGB(0, 255, 0);
    panel->Move(0, 0, 3000, 1500);  // 200 x 100 px
    auto& inner = panel->add<ui::CommandButton>("Inner");
    inner.Move(1500, 750, 1500, 750);
    form.host(*panel);
    QWidget* w = show();
    ASSERT_NE(view_of(*panel), nullptr);
    EXPECT_NE(view_of(*panel)->child_view(inner), nullptr);
    EXPECT_EQ(at(w->grab().toImage(), 20, 20), QColor(0, 255, 0));
    panel.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(at(w->grab().toImage(), 20, 20), QColor(255, 255, 255));
}

TEST_F(FormViewTest, InputBecomesModelEvents) {
    auto& cmd = form.add<ui::CommandButton>("Command1");
    cmd.Move(0, 0, 1500, 450);
    auto& chk = form.add<ui::CheckBox>("Check1");
    chk.Move(0, 600, 1500, 300);
    auto& pic = form.add<ui::PictureBox>("Picture1");
    pic.Move(1500, 1500, 3000 + 60, 1500 + 60);  // 2-pixel border
    pic.Scale(0, 0, 100, 10);
    auto& txt = form.add<ui::TextBox>("Text1");
    txt.Move(0, 3000, 3000, 300);
    txt.Text = "";
    show();

    int clicks = 0;
    cmd.Click.connect([&] { ++clicks; });
    QTest::mouseClick(view_of(cmd)->widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    QTest::mouseClick(view_of(chk)->widget(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(chk.Value(), ui::checkvalue::Checked);

    std::vector<std::string> log;
    pic.MouseDown.connect([&](int16_t& b, int16_t& s, float& x, float& y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(int(x)) + " " +
                      std::to_string(int(y)));
    });
    pic.Click.connect([&] { log.push_back("click"); });
    form.Click.connect([&] { log.push_back("form click"); });
    // 2 pixels of border, then 50 of 200 pixels across = 25 of the 100 units.
    QTest::mouseClick(view_of(pic)->widget(), Qt::RightButton, Qt::ControlModifier, QPoint(52, 52));
    QTest::mouseClick(view_of(pic)->widget(), Qt::LeftButton, {}, QPoint(102, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 2 25 5", "down 1 0 50 0", "click"}));

    txt.KeyPress.connect([](int16_t& k) {
        if (k == 'x') k = 0;
        if (k == 'a') k = 'A';
    });
    int changes = 0;
    txt.Change.connect([&] { ++changes; });
    QWidget* edit = view_of(txt)->widget();
    edit->setFocus();
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(txt.Text(), "Ab");
    EXPECT_EQ(changes, 2);
}

// A panel like the save panel: Enter presses its Default button and Esc its Cancel
// button from wherever the typing is, unless the focused control uses the key itself.
TEST_F(FormViewTest, EnterAndEscPressTheDefaultAndCancelButtons) {
    register_rich_views();
    auto& panel = form.add<ui::PictureBox>("Pic_PNL", 5);
    panel.Move(0, 0, 6000, 4000);
    auto& name = panel.add<ui::TextBox>("Text1", 0);
    name.Move(150, 150, 3000, 300);
    auto& tag = panel.add<ui::ComboBox>("Combo1");
    tag.Move(150, 600, 3000, 300);
    auto& notes = panel.add<ui::RichTextBox>("RTB_Notes_Final");
    notes.Move(150, 1050, 3000, 1200);
    auto& other = panel.add<ui::CommandButton>("Command2");
    other.Move(3300, 150, 1200, 450);
    auto& save = panel.add<ui::CommandButton>("Command11");
    save.Move(150, 3000, 1200, 450);
    save.Default = true;
    auto& cancel = panel.add<ui::CommandButton>("Command12");
    cancel.Move(1500, 3000, 1200, 450);
    cancel.Cancel = true;
    show();

    std::string log;
    save.Click.connect([&] { log += "save "; });
    cancel.Click.connect([&] { log += "cancel "; });
    other.Click.connect([&] { log += "other "; });
    auto key = [&](ui::Control& c, Qt::Key k) {
        QWidget* w = view_of(panel)->child_view(c)->widget();
        w->activateWindow();
        w->setFocus();
        QTest::keyClick(w, k);
    };

    key(name, Qt::Key_Return);
    key(name, Qt::Key_Escape);
    key(tag, Qt::Key_Enter);  // the keypad's Enter
    key(tag, Qt::Key_Escape);
    EXPECT_EQ(log, "save cancel save cancel ");

    log.clear();
    key(notes, Qt::Key_A);
    key(notes, Qt::Key_Return);  // a new line in the notes
    key(notes, Qt::Key_B);
    EXPECT_EQ(notes.Text(), "a\r\nb");
    key(name, Qt::Key_A);
    key(other, Qt::Key_Return);  // the focused button takes Enter
    EXPECT_EQ(log, "other ");

    // A button the user could not click takes no key either.
    log.clear();
    save.Enabled = false;
    key(name, Qt::Key_Return);
    save.Enabled = true;
    panel.Enabled = false;
    key(tag, Qt::Key_Return);
    key(tag, Qt::Key_Escape);
    panel.Enabled = true;
    cancel.Visible = false;
    key(name, Qt::Key_Escape);
    cancel.Visible = true;
    panel.Visible = false;
    QTest::keyClick(FormView::attach(form).widget(), Qt::Key_Return);
    QTest::keyClick(FormView::attach(form).widget(), Qt::Key_Escape);
    EXPECT_EQ(log, "");

    panel.Visible = true;
    QTest::keyClick(FormView::attach(form).widget(), Qt::Key_Escape);
    EXPECT_EQ(log, "cancel ");
}

TEST_F(FormViewTest, ListAndComboFollowTheModelAndReportChoices) {
    auto& lst = form.add<ui::ListBox>("List1");
    lst.Move(0, 0, 3000, 1500);
    auto& cbo = form.add<ui::ComboBox>("Combo1");
    cbo.Move(0, 1800, 3000, 315);
    cbo.Style = ui::combostyle::DropdownList;
    show();
    lst.Sorted = true;
    lst.AddItem("b");
    lst.AddItem("a");
    cbo.AddItem("one");
    cbo.AddItem("two");
    auto* qlist = qobject_cast<QListWidget*>(view_of(lst)->widget());
    auto* qcombo = qobject_cast<QComboBox*>(view_of(cbo)->widget());
    ASSERT_NE(qlist, nullptr);
    ASSERT_NE(qcombo, nullptr);
    ASSERT_EQ(qlist->count(), 2);
    EXPECT_EQ(qlist->item(0)->text(), "a");
    std::vector<int32_t> list_clicks;
    lst.Click.connect([&] { list_clicks.push_back(lst.ListIndex()); });
    qlist->setCurrentRow(1);  // as the user's choice arrives
    lst.ListIndex = 0;        // from code: the widget follows, one Click each
    EXPECT_EQ(qlist->currentRow(), 0);
    EXPECT_EQ(list_clicks, (std::vector<int32_t>{1, 0}));
    int combo_clicks = 0;
    cbo.Click.connect([&] { ++combo_clicks; });
    qcombo->setCurrentIndex(1);
    Q_EMIT qcombo->activated(1);
    EXPECT_EQ(cbo.Text(), "two");
    EXPECT_EQ(combo_clicks, 1);
    EXPECT_FALSE(qcombo->isEditable());
}

TEST_F(FormViewTest, MenusClickAndFollowTheirItems) {
    auto& top = form.add<ui::Menu>("M_File", "&File");
    auto& item = top.add<ui::Menu>("MNU_VORN", "&Vorn");
    int clicks = 0;
    item.Click.connect([&] {
        ++clicks;
        item.Checked = !item.Checked();
    });
    show();
    FormView& v = FormView::attach(form);
    ASSERT_NE(v.menu_bar(), nullptr);
    QAction* a = v.action_of(item);
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(a->isChecked());
    item.Enabled = false;
    EXPECT_FALSE(a->isEnabled());
    // Menus added later, twice over, still reach the bar and keep following their items.
    auto& more = form.add<ui::Menu>("M_Help", "&Help");
    auto& about = more.add<ui::Menu>("MNU_About", "&About");
    form.add<ui::Menu>("M_Tools", "&Tools");
    ASSERT_NE(v.action_of(about), nullptr);
    about.Caption = "&About TavrixPro";
    EXPECT_EQ(v.action_of(about)->text(), "&About TavrixPro");
    item.Checked = false;
    EXPECT_FALSE(v.action_of(item)->isChecked());
    EXPECT_EQ(v.menu_bar()->actions().size(), 3);
    // The menu bar comes out of the window's height, not out of the inside.
    EXPECT_EQ(v.client()->height(), 300 - 20);
}

TEST_F(FormViewTest, ScrollBarFollowsItsModelAndReportsDragsAndSteps) {
    auto& bar = form.add<ui::HScrollBar>("HScroll1");
    bar.Move(0, 3000, 4500, 255);
    bar.Max = 50;
    bar.LargeChange = 10;
    bar.Value = 20;
    show();
    auto* q = qobject_cast<QScrollBar*>(view_of(bar)->widget());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->orientation(), Qt::Horizontal);
    EXPECT_EQ(q->maximum(), 50);
    EXPECT_EQ(q->value(), 20);
    EXPECT_EQ(q->pageStep(), 10);

    std::vector<std::string> events;
    bar.Change.connect([&] { events.push_back("Change " + std::to_string(bar.Value())); });
    bar.Scroll.connect([&] { events.push_back("Scroll " + std::to_string(bar.Value())); });
    q->setSliderDown(true);
    q->setSliderPosition(35);  // a drag
    q->setSliderDown(false);   // let go
    q->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(events, (std::vector<std::string>{"Scroll 35", "Change 35", "Change 25"}));
    EXPECT_EQ(q->value(), 25);

    // Max below Min: the range turns round and Min stays at the left.
    bar.Max = -5;
    EXPECT_EQ(q->minimum(), -5);
    EXPECT_EQ(q->maximum(), 0);
    EXPECT_TRUE(q->invertedAppearance());
    EXPECT_EQ(q->value(), 0);
}

TEST_F(FormViewTest, ClosingAsksTheForm) {
    int16_t refuse = 1;
    form.QueryUnload.connect([&](int16_t& cancel, int16_t&) { cancel = refuse; });
    QWidget* w = show();
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(form.Visible());
    refuse = 0;
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(form.Visible());
}

// A window brought back from behind another: SetFocus on a form makes its window the active
// one (its front place comes from ZOrder, which the toolkit does not report back).
TEST_F(FormViewTest, TheFocusOfAFormMakesItsWindowTheActiveOne) {
    QWidget* w = show();
    ui::Form other("FR_Other");
    QWidget* o = show_beside(other);
    o->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    form.ZOrder(0);
    form.SetFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::activeWindow(), w);
}

// A window the user minimised, or left behind another, comes back in front as the active one
// when the model makes it visible again; the model's own minimised state stays.
TEST_F(FormViewTest, AWindowMadeVisibleAgainComesBackInFrontFromMinimised) {
    QWidget* w = show();
    ui::Form other("FR_Other");
    QWidget* o = show_beside(other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    w->setWindowState(Qt::WindowMinimized);  // as the window manager reports the user's minimise
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMinimized());

    form.Show();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::activeWindow(), w);

    other.Visible = true;  // already shown, behind: it comes in front
    EXPECT_TRUE(QTest::qWaitForWindowActive(o));

    form.WindowState = ui::windowstate::Minimized;
    form.Show();
    EXPECT_TRUE(w->isMinimized());
}

// A window the program places at the screen's corner is sent there before it first shows,
// although a new window already stands at 0, 0: else the window manager puts it where it
// likes.
TEST_F(FormViewTest, AWindowPlacedAtTheScreensCornerIsSentThereBeforeItShows) {
    ui::Form placed("FR_Placed");
    placed.Move(3000, 2000, 3000, 2000);
    ui::place_window(placed, 0, 0);
    QWidget* w = show_beside(placed);
    ui::place_window(placed, 0, 0);  // show_beside moved it first
    FormView::attach(placed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(0, 0));

    ui::Form fresh("FR_Fresh");
    fresh.Move(0, 0, 3000, 2000);
    ui::place_window(fresh, 0, 0);
    FormView& v = FormView::attach(fresh);
    fresh.Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.widget()->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(v.widget()->frameGeometry().topLeft(), QPoint(0, 0));
}

// Placed partly beyond the screen's free area, before it shows or while it shows, a window
// is moved in until its frame is whole on the screen; one larger than the area stands at its
// top left. Run on a real X server with a window manager, this also shows the frame.
TEST_F(FormViewTest, APlacedWindowStaysWholeOnTheScreenFrameIncluded) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto twips = [](int px) { return float(px) * ui::kTwipsPerPixel; };
    ui::place_window(form, twips(area.right() - 100), twips(area.bottom() - 50));
    QWidget* w = show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // A window manager frames and moves the window in answers of its own; offscreen there is
    // none, and the first look holds.
    auto frame_once_settled = [w](auto holds) {
        QDeadlineTimer patience(5000);
        while (!holds(w->frameGeometry()) && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return w->frameGeometry();
    };
    const QRect at_edge = frame_once_settled([&](QRect f) { return area.contains(f); });
    EXPECT_TRUE(area.contains(at_edge)) << at_edge.x() << "," << at_edge.y() << " " << at_edge.width() << "x"
                                        << at_edge.height();
    EXPECT_EQ(at_edge.right(), area.right());
    EXPECT_EQ(at_edge.bottom(), area.bottom());

    ui::place_window(form, twips(area.left() - 300), twips(area.top() + 40));
    const QPoint in_from_left(area.left(), area.top() + 40);
    EXPECT_EQ(frame_once_settled([&](QRect f) { return f.topLeft() == in_from_left; }).topLeft(), in_from_left);

    form.Move(form.Left(), form.Top(), twips(area.width() + 200), twips(area.height() + 200));
    ui::centre_on_screen(form);
    EXPECT_EQ(frame_once_settled([&](QRect f) { return f.topLeft() == area.topLeft(); }).topLeft(), area.topLeft());
}

// A window with a border but no caption and no control box has no title bar and no window
// manager's controls on any desktop: no frame from the window manager at all, and a thin
// border of its own, so that it is its whole size on the screen. Disabled, it takes no
// input, the window manager's close included. Run on a real X server with a window manager,
// the window manager's frame is read from the window.
TEST_F(FormViewTest, AWindowWithNoCaptionAndNoControlBoxHasOnlyAThinBorderOfItsOwn) {
    ui::Form bare("FR_Bare");
    bare.Caption = "";
    bare.BorderStyle = 1;
    bare.ControlBox = false;
    bare.MinButton = false;
    bare.MaxButton = false;
    bare.Enabled = false;
    bare.BackColor = ui::RGB(255, 255, 255);
    bare.Move(1500, 1500, 4275, 2820);
    FormView& v = FormView::attach(bare);
    bare.Show();
    QWidget* w = v.widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const Qt::WindowFlags titled = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->windowFlags() & titled);
    EXPECT_EQ(w->size(), QSize(285, 188));
    EXPECT_EQ(v.client()->geometry(), QRect(1, 1, 283, 186));
    const QImage face = w->grab().toImage();
    for (QPoint edge : {QPoint(0, 0), QPoint(284, 187), QPoint(142, 0), QPoint(0, 94)})
        EXPECT_EQ(at(face, edge.x(), edge.y()), QColor(0, 0, 0)) << edge.x() << "," << edge.y();
    EXPECT_EQ(at(face, 1, 1), QColor(255, 255, 255));
    if (QGuiApplication::platformName() == "xcb") {
        // The window manager says what frame it gave the window once it has framed it.
        const std::string id = std::to_string(w->winId());
        std::string extents;
        QDeadlineTimer patience(30000);
        while ((extents = testing::run("xprop -id " + id + " _NET_FRAME_EXTENTS")).find(" = ") == std::string::npos &&
               !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
        EXPECT_EQ(w->frameGeometry().size(), QSize(285, 188));

        // The window manager's close (its Alt+F4) reaches the window and is refused.
        CloseWatch watch(w);
        ASSERT_EQ(std::system(("timeout 60 xdotool windowactivate --sync " + id + " key alt+F4 &").c_str()), 0);
        QDeadlineTimer close_patience(60000);
        while (watch.from_window_system == 0 && !close_patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(watch.from_window_system, 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(bare.Visible());
    }

    // A caption brings the title bar back, with the window manager's frame around the inside.
    bare.Caption = "Titled";
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowTitleHint);
    EXPECT_EQ(v.client()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(w->size(), QSize(285 - 8, 188 - 8 - 22));

    // The program's own close, as the toolkit's at the end of the program, closes it.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(bare.Visible());
}

TEST_F(FormViewTest, ViewGoesWithItsModel) {
    auto* doomed = new ui::Form("FR_Gone");
    FormView::attach(*doomed);
    doomed->add<ui::Label>("Label1");
    doomed->Show();
    QCoreApplication::processEvents();
    delete doomed;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    SUCCEED();  // no crash, no leak under the sanitizers
}

}  // namespace
}  // namespace platform::qt

namespace platform::qt {
namespace {

// A window kept in a static goes after the toolkit: once its view is released, the model
// may change and go without reaching a widget.
TEST(FormViewRelease, ReleasedViewsLeaveTheModelsFreeToChangeAndGo) {
    testing::qt_app();
    auto form = std::make_unique<ui::Form>("FR_Kept");
    auto& lbl = form->add<ui::Label>("Label1");
    form->add<ui::Menu>("M_File").add<ui::Menu>("MNU_END");
    FormView::attach(*form);
    form->Show();
    QCoreApplication::processEvents();
    QPointer<QWidget> window = FormView::find(*form)->widget();

    FormView::release_all();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(FormView::find(*form), nullptr);
    lbl.Caption = "after";
    form->Visible = false;
    form.reset();
}

}  // namespace
}  // namespace platform::qt
