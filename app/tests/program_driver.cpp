// A user for the whole-program tests, loaded into a real TavrixPro (LD_PRELOAD). Once the
// main window shows, it works through the steps QV_DRIVE names (comma-separated) through
// the program's window models, as the views' input does, and ends by the road the last step
// names. Any message box that comes up is logged and answered with its default button.
// Everything it does is told on the error stream, each line starting "driver: ".
//   play      the database, its first recording chosen in the tree, Play, Stop
//   play:N    the same with the recording in slot N
//   mixer     the mixer window (menu)          web       the web window (menu)
//   issues    the issue-list panel (front panel) notes    the notes panel (front panel)
//   debug     the debug view (Shift + right click on the wave picture)
//   messages  the message editor (Shift + right click on the decision caption)
//   save-messages  the message editor's Close & Save; then tells whether the editor is
//             still open ("message editor open" or "message editor closed")
//   print-report  the report's Print Report (the report is on show once a test ended)
//   print-notes  the notes panel's Print button
//   type-notes:T  T typed at the end of the notes
//   notes-name:N  N typed into the notes' name box     save-notes  the notes panel's Save
//   answer:B  the next box that offers a button with the text B is answered with it (its
//             access mark left out: "answer:Yes"); other boxes get their default button
//   end:menu  Test Options > Exit              end:exit  the front panel's EXIT button
//   end:close the main window's close box      end:term  SIGTERM
//   record    the front panel's Recording toggle   start     the front panel's START TEST
//   stop      the same button again, which ends the running test
//   name:F    from now on a save dialog that comes up is given the name F in the program's
//             folder and accepted (without this step a save dialog is left to the test, and
//             "save dialog up" tells it that one waits, with its X window and the main
//             window's); "name:F1|F2" gives F1 to the first
//             dialog and F2 to those after it; a name "-" is the dialog's Cancel, and a
//             name "=F" is typed as it stands, so that it goes to the folder the dialog is in
//   fill:N    fills the disk of the program's folder with a file "filler" until a write
//             fails, then gives N bytes of it back
//   save:S    Save Test on the front panel, the subject S typed, the panel's Save
//   issue:T   the issue text T typed into the issue list's current row (its panel open)
//   await:P   tells "awaiting P", then waits until the file P exists (made by the test)
//   hold-enter  Enter held down on the focused START TEST button: a key press, then the
//             keyboard's repeats (autoRepeat) every 30 ms for 3 s, each posted to the event
//             queue as a window system delivers them, then the release; tells how many starts
//             and stops the button made and how many of them ran inside another press
//   boxes     only answers message boxes (for a start that has no main window)
//   leave-boxes  from now on a box that comes up is told once ("box left up: " and its
//             text) and left for nobody to answer; as the first step, from the start on
//   stall-end:S  the main window's unload, once its own work is done, holds the program S
//             seconds more, as a stalled device or disk would; "stalling the end" tells it
//   x-user    answers nothing and presses nothing: a user on the X server does (the test,
//             through the server). Tells what that user needs to find: "splash up" with the
//             splash's X window while it shows, and after a close that the window system
//             asked of it, "splash asked to close: still up" or "...: gone"; "box up" with the
//             box's text, the middle of its default button on the screen and the X windows
//             of the box and of the main window; "box gone"; "menu at X,Y", the first title
//             of the main window's menu bar once no box is up; "menu open" once a menu drops down
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/command_button.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/visual_control.h"

namespace {

namespace ui = platform::ui;

constexpr int kLeft = 1, kRight = 2, kShift = 1;

void say(const std::string& line) {
    std::fprintf(stderr, "driver: %s\n", line.c_str());
    std::fflush(stderr);
}

ui::Form* form_named(const char* name) {
    for (ui::Form* f : ui::Form::Forms())
        if (f->Name() == name) return f;
    return nullptr;
}

template <class T = ui::VisualControl>
T* control(ui::Control* in, const char* name, int16_t index = ui::kNoIndex) {
    return in ? dynamic_cast<T*>(in->find(name, index)) : nullptr;
}

// A press and release of the left button, as the view reports a click on a drawn label.
void press(ui::VisualControl* c) {
    c->user_mouse_down(kLeft, 0, 10, 10);
    c->user_mouse_up(kLeft, 0, 10, 10);
}

// The same on a label whose handler is its Click, as the view raises it after the release.
void click(ui::VisualControl* c) {
    press(c);
    c->user_click();
}

class Driver : public QObject {
public:
    explicit Driver(const std::string& script) : QObject(qApp) {
        size_t at = 0;
        while (at <= script.size()) {
            const size_t comma = script.find(',', at);
            const std::string step = script.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            if (step == "x-user") x_user_ = true;
            // Leading the steps, it leaves the start's own boxes too.
            if (step == "leave-boxes" && steps_.empty()) leave_boxes_ = true;
            if (!step.empty()) steps_.push_back(step);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this] { tick(); });
        timer->start(100);
    }

private:
    void tick() {
        if (x_user_) return watch_for_x_user();
        if (name_dialog()) return;
        if (answer_box()) return;
        ui::Form* main = form_named("FR_K4Vmain");
        ui::Form* splash = form_named("Form2");
        if (!main || !main->Visible() || (splash && splash->Visible())) return;
        if (!up_) {
            up_ = true;
            say("main window up");
            wait_ticks_ = 10;
        }
        if (wait_ticks_ > 0) {
            --wait_ticks_;
            return;
        }
        if (!awaited_.empty()) {
            std::error_code ec;
            if (!std::filesystem::exists(awaited_, ec)) return;
            awaited_.clear();
        }
        if (steps_.empty() || in_step_) return;
        const std::string step = steps_.front();
        steps_.pop_front();
        // Run from the event queue rather than inside this timer's slot: a box or dialog the
        // step brings up runs a loop of its own, in which this timer must go on ticking to
        // answer it. The next step waits until this one has returned.
        in_step_ = true;
        QTimer::singleShot(0, this, [this, step, main] {
            run(step, *main);
            in_step_ = false;
        });
    }

    static std::string hex(WId id) {
        char b[32];
        std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(id));
        return b;
    }
    static std::string at(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

    // The main window's top-level widget, found by its title.
    static QWidget* main_widget(const ui::Form& main) {
        const QString title = QString::fromStdString(main.Caption());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title) return w;
        return nullptr;
    }

    // Tells, once each, what a user on the X server finds in turn.
    void watch_for_x_user() {
        ui::Form* main = form_named("FR_K4Vmain");
        ui::Form* splash = form_named("Form2");
        const bool main_up = main && main->Visible() && !(splash && splash->Visible());
        if (splash && splash->Visible() && !splash_told_) {
            // The one window on show before the main window, untitled as the splash is.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w->windowTitle() != QString::fromStdString(splash->Caption())) continue;
                splash_told_ = true;
                say("splash up: window " + hex(w->winId()));
                w->installEventFilter(this);
                break;
            }
        }
        QWidget* main_window = main_up ? main_widget(*main) : nullptr;
        if (main_window && !up_) {
            up_ = true;
            say("main window up: window " + hex(main_window->winId()));
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            if (box_up_) return;
            box_up_ = true;
            QAbstractButton* b = box->defaultButton();
            if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
            const QPoint button = b ? b->mapToGlobal(b->rect().center()) : QPoint(-1, -1);
            say("box up: " + box->text().toStdString() + " | button at " + at(button) + " | box window " +
                hex(box->window()->winId()) + " | parent window " +
                (box->parentWidget() ? hex(box->parentWidget()->window()->winId()) : std::string("none")));
            return;
        }
        if (box_up_ && !box_gone_) {
            box_gone_ = true;
            say("box gone");
        }
        if (!main_window || !box_gone_) return;
        auto* bar = main_window->findChild<QMenuBar*>();
        if (!menu_told_ && bar) {
            for (QAction* a : bar->actions()) {
                if (!a->isVisible() || !a->menu()) continue;
                menu_told_ = true;
                say("menu at " + at(bar->mapToGlobal(bar->actionGeometry(a).center())));
                break;
            }
        }
        if (menu_told_ && !menu_open_ && QApplication::activePopupWidget()) {
            menu_open_ = true;
            say("menu open");
        }
    }

    // A close the window system asks of the splash: whether it still shows once it is handled.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close && e->spontaneous()) {
            QTimer::singleShot(0, this, [] {
                ui::Form* splash = form_named("Form2");
                say(std::string("splash asked to close: ") + (splash && splash->Visible() ? "still up" : "gone"));
            });
        }
        return QObject::eventFilter(watched, e);
    }

    // Answers the message box in front, if any.
    bool answer_box() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        if (leave_boxes_) {
            if (box != left_box_) say("box left up: " + box->text().toStdString());
            left_box_ = box;
            return true;
        }
        say("box: " + box->text().toStdString());
        QAbstractButton* b = box->defaultButton();
        if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
        for (QAbstractButton* offered : box->buttons()) {
            if (answer_.empty() || offered->text().remove('&').toStdString() != answer_) continue;
            b = offered;
            answer_.clear();
        }
        if (b) b->click();
        return true;
    }

    // Names the recording in the save dialog in front, once a name step has given a name.
    bool name_dialog() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && name_.empty() && dialog != told_dialog_) {
            told_dialog_ = dialog;
            // With the X windows of the dialog and of the main window, for a test on a server.
            ui::Form* main = form_named("FR_K4Vmain");
            QWidget* main_window = main ? main_widget(*main) : nullptr;
            say("save dialog up | dialog window " + hex(dialog->window()->winId()) + " | main window " +
                (main_window ? hex(main_window->winId()) : std::string("none")));
        }
        if (!dialog || name_.empty()) return false;
        const size_t bar = name_.find('|');
        const std::string name = name_.substr(0, bar);
        if (bar != std::string::npos) name_.erase(0, bar + 1);
        say("save dialog in " + dialog->directory().absolutePath().toStdString());
        if (name == "-") {
            say("save dialog: Cancel");
            dialog->reject();
            return true;
        }
        const QString file = name.starts_with('=') ? QString::fromStdString(name.substr(1))
                                                   : QCoreApplication::applicationDirPath() + "/" + QString::fromStdString(name);
        say("save dialog: " + file.toStdString());
        dialog->selectFile(file);
        // A shown dialog leaves its focused name box as it is: the name is typed there.
        if (auto* typed = dialog->findChild<QLineEdit*>("fileNameEdit")) typed->setText(file);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, through the public base
        return true;
    }

    static void fill_disk(qint64 leave) {
        QFile filler(QCoreApplication::applicationDirPath() + "/filler");
        if (!filler.open(QIODevice::WriteOnly)) return say("fill: no filler file");
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0 && filler.flush()) {
        }
        filler.close();
        filler.resize(std::max<qint64>(0, filler.size() - leave));
        say("fill: " + std::to_string(filler.size()) + " bytes");
    }

    void step_failed(const std::string& step, const std::string& why) {
        say("step " + step + " failed: " + why);
        steps_.clear();
    }

    void run(const std::string& step, ui::Form& main) {
        say("step " + step);
        ui::VisualControl* gui = control(&main, "GUI1");
        wait_ticks_ = 7;
        if (step == "play" || step.starts_with("play:")) {
            play_node_ = "WAV_" + (step == "play" ? std::string("1") : step.substr(5));
            play_step(main, 0);
        } else if (step == "mixer" || step == "web") {
            auto* m = control<ui::Menu>(&main, step == "mixer" ? "MNU_MIXER" : "MNU_GOwww");
            if (!m) return step_failed(step, "no menu item");
            m->user_click();
        } else if (step == "issues" || step == "notes") {
            auto* l = control(gui, "Label1", step == "issues" ? 4 : 5);
            if (!l) return step_failed(step, "no front-panel button");
            press(l);
        } else if (step == "debug") {
            auto* p = control(&main, "PIC_WAVE");
            if (!p) return step_failed(step, "no wave picture");
            p->user_mouse_down(kRight, kShift, 10, 10);
        } else if (step == "messages") {
            auto* l = control(&main, "LBL_MSGx", 0);
            if (!l) return step_failed(step, "no decision caption");
            l->user_mouse_down(kRight, kShift, 10, 10);
        } else if (step == "save-messages") {
            auto* l = control(&main, "Label13");
            if (!l || !l->shown()) return step_failed(step, "no Close & Save on show");
            click(l);
            auto* editor = control(&main, "Pic_PNL", 7);
            say(editor && editor->Visible() ? "message editor open" : "message editor closed");
        } else if (step == "print-report") {
            auto* l = control(&main, "Label10");
            if (!l || !l->shown()) return step_failed(step, "no Print Report on show");
            click(l);
        } else if (step == "print-notes") {
            auto* bar = control<ui::Toolbar>(&main, "Toolbar1");
            if (!bar || !bar->shown()) return step_failed(step, "no notes toolbar on show");
            bar->user_click_button("Print");
        } else if (step.rfind("type-notes:", 0) == 0) {
            auto* notes = control<ui::RichTextBox>(&main, "RTB_ONnotes");
            if (!notes) return step_failed(step, "no notes editor");
            notes->SelStart = notes->length();
            notes->SetSelText(step.substr(11));
        } else if (step.rfind("notes-name:", 0) == 0) {
            auto* name = control<ui::TextBox>(&main, "Text3");
            if (!name) return step_failed(step, "no notes name box");
            name->user_edit(step.substr(11));
        } else if (step == "save-notes") {
            auto* bar = control<ui::Toolbar>(&main, "Toolbar1");
            if (!bar || !bar->shown()) return step_failed(step, "no notes toolbar on show");
            bar->user_click_button("Save");
        } else if (step.rfind("answer:", 0) == 0) {
            answer_ = step.substr(7);
        } else if (step == "end:menu") {
            auto* m = control<ui::Menu>(&main, "MNU_END");
            if (!m) return step_failed(step, "no menu item");
            m->user_click();
        } else if (step == "end:exit") {
            auto* b = control(gui, "Command6");
            if (!b) return step_failed(step, "no EXIT button");
            b->user_click();
        } else if (step == "end:close") {
            const QString title = QString::fromStdString(main.Caption());
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->windowTitle() == title) {
                    w->close();
                    return;
                }
            }
            return step_failed(step, "no window titled " + main.Caption());
        } else if (step == "record") {
            auto* l = control(gui, "Label1", 7);
            if (!l) return step_failed(step, "no Recording button");
            press(l);
        } else if (step == "start") {
            auto* b = control<ui::CommandButton>(gui, "Command2", 0);
            if (!b) return step_failed(step, "no START TEST button");
            b->user_click();
            wait_ticks_ = 30;
        } else if (step == "stop") {
            auto* b = control<ui::CommandButton>(gui, "Command2", 0);
            if (!b) return step_failed(step, "no START TEST button");
            b->user_click();
            wait_ticks_ = 30;
        } else if (step.rfind("name:", 0) == 0) {
            name_ = step.substr(5);
        } else if (step.rfind("save:", 0) == 0) {
            auto* l = control(gui, "Label1", 6);
            auto* subject = control<ui::TextBox>(&main, "Text1", 0);
            auto* save = control(&main, "Command11");
            if (!l || !subject || !save) return step_failed(step, "no Save Test button or save panel");
            press(l);
            subject->user_edit(step.substr(5));
            save->user_click();
        } else if (step.rfind("issue:", 0) == 0) {
            auto* issue = control<ui::TextBox>(&main, "Text2");
            if (!issue || !issue->shown()) return step_failed(step, "no issue text box on show");
            issue->user_edit(step.substr(6));
        } else if (step.rfind("await:", 0) == 0) {
            awaited_ = step.substr(6);
            say("awaiting " + awaited_);
        } else if (step.rfind("fill:", 0) == 0) {
            fill_disk(std::stoll(step.substr(5)));
        } else if (step == "hold-enter") {
            hold_enter(main);
        } else if (step == "end:term") {
            ::kill(::getpid(), SIGTERM);
        } else if (step == "leave-boxes") {
            leave_boxes_ = true;
        } else if (step.rfind("stall-end:", 0) == 0) {
            const int seconds = std::stoi(step.substr(10));
            main.Unload.connect([seconds](int16_t&) {
                say("stalling the end");
                // Slept through whatever signal comes meanwhile, as a stalled call would be.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
                while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            });
        } else if (step != "boxes") {
            step_failed(step, "unknown");
        }
    }

    // The player in its stages: the database, a recording chosen, Play, Stop.
    void play_step(ui::Form& main, int stage) {
        switch (stage) {
        case 0: {
            auto* l = control(control(&main, "GUI1"), "Label1", 1);
            if (!l) return step_failed("play", "no database button");
            press(l);
            break;
        }
        case 1: {
            auto* tree = control<ui::TreeView>(&main, "TreeView1");
            if (!tree) return step_failed("play", "no tree");
            if (!tree->Exists(play_node_)) return step_failed("play", "no " + play_node_ + " in the tree");
            tree->user_click_node(play_node_);
            break;
        }
        case 2:
        case 3: {
            ui::Form* player = form_named("FR_StressPlay");
            auto* bar = control<ui::Toolbar>(control(player, "MMControl1"), "Toolbar1");
            if (!player || !player->Visible() || !bar) return step_failed("play", "no player window");
            say(stage == 2 ? "play: Play" : "play: Stop");
            bar->user_click_button(stage == 2 ? "Play" : "Stop");
            break;
        }
        default: return;
        }
        QTimer::singleShot(1200, this, [this, &main, stage] { play_step(main, stage + 1); });
        wait_ticks_ = 50;
    }

    // One key event as the window system hands it over: posted, so that it arrives through
    // the event queue, also inside a handler that pumps messages.
    class KeyDelivery : public QEvent {
    public:
        KeyDelivery(QEvent::Type key_type, bool repeat) : QEvent(kType), key_type(key_type), repeat(repeat) {}
        static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 34);
        QEvent::Type key_type;
        bool repeat;
    };

    bool event(QEvent* e) override {
        if (e->type() != KeyDelivery::kType) return QObject::event(e);
        const auto* d = static_cast<KeyDelivery*>(e);
        QWidget* target = QApplication::focusWidget();
        if (!target) return true;
        if (d->key_type == QEvent::KeyPress) ++presses_delivered_;
        QKeyEvent key(d->key_type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), d->repeat);
        ++key_depth_;
        QCoreApplication::sendEvent(target, &key);
        --key_depth_;
        if (d->key_type == QEvent::KeyRelease) {
            // Told once whatever the last presses set off is over.
            QTimer::singleShot(1000, this, [this] {
                holding_ = false;
                say("hold-enter: " + std::to_string(presses_delivered_) + " presses, " + std::to_string(starts_) +
                    " starts, " + std::to_string(stops_) + " stops, " + std::to_string(nested_) + " nested");
            });
        }
        return true;
    }

    void hold_enter(ui::Form& main) {
        auto* b = control<ui::CommandButton>(control(&main, "GUI1"), "Command2", 0);
        auto* action = control<ui::CommandButton>(&main, "Command5");
        if (!b || !action) return step_failed("hold-enter", "no START TEST button");
        // The model's caption without its access mark, as the button shows it.
        auto plain = [](std::string t) {
            t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
            return t;
        };
        QPushButton* button = nullptr;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* p = qobject_cast<QPushButton*>(w);
            if (p && p->isVisible() && plain(p->text().toStdString()) == plain(b->Caption())) button = p;
        }
        if (!button) return step_failed("hold-enter", "no view of START TEST");
        button->activateWindow();
        button->setFocus(Qt::OtherFocusReason);
        // Each caption change of the action button is a start (to the testing caption) or a
        // stop (back to the idle one); one made while an earlier key press is still being
        // handled ran nested inside it.
        const std::string idle = action->Caption();
        action->Changed.connect([this, action, idle](const char* name) {
            if (std::strcmp(name, "Caption") != 0 || !holding_) return;
            const bool start = action->Caption() != idle;
            (start ? starts_ : stops_) += 1;
            if (key_depth_ > 1) ++nested_;
        });
        holding_ = true;
        QCoreApplication::postEvent(this, new KeyDelivery(QEvent::KeyPress, false));
        // The keyboard repeats on its own clock: while the program is busy the repeats wait in
        // the queue, all of them, as a window system's do.
        auto* repeat = new QTimer(this);
        auto presses = std::make_shared<int>(1);
        auto held = std::make_shared<QElapsedTimer>();
        held->start();
        QObject::connect(repeat, &QTimer::timeout, this, [this, repeat, presses, held] {
            for (; *presses < 100 && *presses <= held->elapsed() / 30; ++*presses)
                QCoreApplication::postEvent(this, new KeyDelivery(QEvent::KeyPress, true));
            if (*presses >= 100) {
                repeat->stop();
                repeat->deleteLater();
                QCoreApplication::postEvent(this, new KeyDelivery(QEvent::KeyRelease, false));
            }
        });
        repeat->start(10);
        wait_ticks_ = 60;
    }

    std::deque<std::string> steps_;
    std::string name_;  // the recording's name for a save dialog
    QPointer<QFileDialog> told_dialog_;  // the dialog said to be up, while it is there
    std::string answer_;  // the button the next box that offers it is answered with
    std::string awaited_;  // the file an await step waits for
    bool in_step_ = false;
    int wait_ticks_ = 0;
    std::string play_node_;  // the recording the play step chooses
    bool up_ = false;
    bool x_user_ = false;
    bool leave_boxes_ = false;
    QPointer<QMessageBox> left_box_;  // the box told as left up
    bool box_up_ = false, box_gone_ = false, menu_told_ = false, menu_open_ = false, splash_told_ = false;
    int key_depth_ = 0;
    bool holding_ = false;
    int presses_delivered_ = 0, starts_ = 0, stops_ = 0, nested_ = 0;
};

void start_driver() {
    const char* script = std::getenv("QV_DRIVE");
    if (!script || !*script || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    new Driver(script);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_driver)
