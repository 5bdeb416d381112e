// A user for the whole-program tests, loaded into a real TavrixPro (LD_PRELOAD). Once the
// main window shows, it works through the steps QV_DRIVE names (comma-separated) through
// the program's window models, as the views' input does, and ends by the road the last step
// names. Any message box that comes up is logged and answered with its default button.
// Everything it does is told on the error stream, each line starting "driver: ".
//   play      the database, its first recording chosen in the tree, Play, Stop
//   mixer     the mixer window (menu)          web       the web window (menu)
//   issues    the issue-list panel (front panel) notes    the notes panel (front panel)
//   debug     the debug view (Shift + right click on the wave picture)
//   messages  the message editor (Shift + right click on the decision caption)
//   end:menu  Test Options > Exit              end:exit  the front panel's EXIT button
//   end:close the main window's close box      end:term  SIGTERM
//   record    the front panel's Recording toggle   start     the front panel's START TEST
//   boxes     only answers message boxes (for a start that has no main window)
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/ui/command_button.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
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

class Driver : public QObject {
public:
    explicit Driver(const std::string& script) : QObject(qApp) {
        size_t at = 0;
        while (at <= script.size()) {
            const size_t comma = script.find(',', at);
            const std::string step = script.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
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
        if (steps_.empty()) return;
        const std::string step = steps_.front();
        steps_.pop_front();
        run(step, *main);
    }

    // Answers the message box in front, if any.
    bool answer_box() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        say("box: " + box->text().toStdString());
        QAbstractButton* b = box->defaultButton();
        if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
        if (b) b->click();
        return true;
    }

    void step_failed(const std::string& step, const std::string& why) {
        say("step " + step + " failed: " + why);
        steps_.clear();
    }

    void run(const std::string& step, ui::Form& main) {
        say("step " + step);
        ui::VisualControl* gui = control(&main, "GUI1");
        wait_ticks_ = 7;
        if (step == "play") {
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
        } else if (step == "end:term") {
            ::kill(::getpid(), SIGTERM);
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
            tree->user_click_node("WAV_1");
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

    std::deque<std::string> steps_;
    int wait_ticks_ = 0;
    bool up_ = false;
};

void start_driver() {
    const char* script = std::getenv("QV_DRIVE");
    if (!script || !*script || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    new Driver(script);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_driver)
