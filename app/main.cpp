// TavrixPro: starts Qt and the desktop services, chooses the sound card, registers the
// component libraries, then plays the splash, which brings up the main window. The program
// ends when the main window's unload says so.
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>

#include "app/component_registration.h"
#include "mainwindow/last_run_losses.h"
#include "mainwindow/main_window.h"
#include "mainwindow/note_texts.h"
#include "mainwindow/program_windows.h"
#include "app/forward_request.h"
#include "app/program_lock.h"
#include "app/second_start.h"
#include "app/shared_folder_files.h"
#include "app/sound_card.h"
#include "mainwindow/splash.h"
#include "platform/audio/audio_system.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/mixer/mixer_choice.h"
#include "platform/mixer/mixer_system.h"
#include "platform/mixer/sim/sim_mixer_state.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/web/web_engine.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/message_box.h"
#include "programstate/program_settings.h"

namespace {

// SIGINT, SIGTERM and SIGHUP reach the event loop through a socket pair: the handler only
// writes a byte, and the loop ends the program through the main window's unload. A second
// signal, while that end is under way, ends the process at once by the signal's own action:
// the first one's end has named the lost work already, and the next start puts the mixer back.
int signal_pipe[2] = {-1, -1};
std::atomic<int> signals_seen{0};

void on_signal(int sig) {
    if (signals_seen.fetch_add(1) > 0) {
        static constexpr char said[] = "TavrixPro: a second signal; the program ends at once.\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, said, sizeof said - 1);
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        ::_exit(128 + sig);
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
}

// A display that goes away: the toolkit says so in this message and then ends the process
// itself, with no event before it, so the message is the one moment left to tell what is lost.
QtMessageHandler toolkit_message_handler = nullptr;
std::function<void()> display_gone;

void on_toolkit_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (toolkit_message_handler)
        toolkit_message_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    static bool telling = false;  // what it tells may bring more of the toolkit's messages
    if (telling || !display_gone || !message.startsWith(QLatin1String("The X11 connection broke"))) return;
    // The windows are the main thread's: from another thread (a display library's) it cannot be told.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    telling = true;
    display_gone();
    telling = false;
}

std::filesystem::path executable_folder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    // The web window's engine takes its switches before the application object exists.
    platform::qt::web::prepare_web_engine();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("TavrixPro");
    // The program ends when its windows say so, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::qt::QtServices services;
    // Printing, the tray and the views of the rich controls, the web browser's over the engine.
    platform::qt::QtDesktopServices desktop;
    platform::qt::web::register_web_engine_view();
    platform::ui::set_application_title("TavrixPro");

    const std::filesystem::path install = executable_folder();
    mainwindow::MainWindowSetup setup;
    setup.install_folder = install;
    setup.version = {QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH};
    setup.end_process = [] { QCoreApplication::quit(); };

    std::filesystem::path folder;
    try {
        folder = platform::basic::program_folder();
    } catch (const platform::basic::Error& e) {
        platform::ui::MsgBox(std::string("TavrixPro cannot work without a folder of its own: ") + e.what(),
                             platform::ui::msgbox::Critical);
        return 1;
    }
    // One program per folder: a second start asks the running one forward, says so and
    // leaves before it reads or writes anything there; so does one that cannot take the lock.
    const app::ProgramLock lock(folder);
    if (lock.outcome() == app::ProgramLock::Outcome::Running) {
        const std::string message = app::already_running_message(folder, app::ask_running_program_forward(folder));
        std::fprintf(stderr, "TavrixPro: %s\n", message.c_str());
        platform::ui::MsgBox(message, platform::ui::msgbox::Information);
        return 0;
    }
    // A lock that cannot be had may be another user's running program: this one does not go on.
    if (lock.outcome() == app::ProgramLock::Outcome::Failed) {
        const std::string message = app::lock_failed_message(folder, lock.problem(), lock.blocking_owner());
        std::fprintf(stderr, "TavrixPro: %s\n", message.c_str());
        platform::ui::MsgBox(message, platform::ui::msgbox::Critical);
        return 1;
    }
    std::unique_ptr<app::ForwardListener> forward;
    if (lock.outcome() == app::ProgramLock::Outcome::Held) {
        forward = std::make_unique<app::ForwardListener>(folder);
        if (forward->fd() < 0)
            std::fprintf(stderr, "TavrixPro: a second start cannot bring this window forward (%s).\n",
                         forward->problem().c_str());
    }
    if (mainwindow::StartupNote note = mainwindow::program_folder_startup_note(install, folder); !note.text.empty())
        setup.startup_notes.push_back(std::move(note));
    // Before any work: files there that another user's run made and this user cannot rewrite.
    if (const std::string unwritable = app::unwritable_files_message(folder, app::check_program_files(folder));
        !unwritable.empty())
        setup.startup_notes.push_back(
            {mainwindow::notetext::UnwritableFiles, unwritable, {}, programstate::UserNote::Box::Problem});
    // What the last run lost at an end that waited for nobody (kept only once the lock is held,
    // so that a second start leaves it for this one).
    if (mainwindow::StartupNote note = mainwindow::last_run_losses_note(folder); !note.text.empty())
        setup.startup_notes.push_back(std::move(note));
    const programstate::ProgramSettingsLoad settings = programstate::load_program_settings(folder);
    // One note for each file, in a box, as it names the file the user wrote and each line of it
    // that is not taken.
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
        return all;
    };
    if (!settings.problems.empty())
        setup.startup_notes.push_back({mainwindow::notetext::ProgramSettingsFaults, joined(settings.problems), {},
                                       programstate::UserNote::Box::Problem});
    // Before any of the program's files is read: their texts are in this code page.
    programstate::use_code_page(settings.settings);

    app::SoundCard card = app::choose_sound_card(settings.settings, install, platform::ui::event_loop(),
                                                               app::alsa_card_maker(platform::ui::event_loop()));
    platform::audio::set_audio_system(card.system.get());
    // The mixer follows the sound card: the simulated card's with the simulated line input,
    // keeping its values in the program's folder across runs as a real card does; the capture
    // device's own (a card's, or a sound server's such as "pulse") with a real one.
    const std::unique_ptr<platform::mixer::MixerSystem> mixers = platform::mixer::make_mixer_system(
        card.simulated ? platform::mixer::MixerChoice::Simulated : platform::mixer::MixerChoice::Real,
        settings.settings.capture_device, folder / platform::mixer::sim::kSimMixerStateFileName);
    platform::mixer::set_mixer_system(mixers.get());
    setup.startup_notes.insert(setup.startup_notes.begin(), {0, card.note, card.detail});
    if (const std::vector<std::string> unregistered = app::register_components(install); !unregistered.empty())
        setup.startup_notes.push_back({mainwindow::notetext::ComponentsNotRegistered, joined(unregistered), {},
                                       programstate::UserNote::Box::Problem});

    auto main_window = std::make_unique<mainwindow::MainWindow>(std::move(setup));
    mainwindow::MainWindow& window = *main_window;
    // Where the desktop has no tray, the tray icon's actions go on the main window.
    desktop.tray().set_fallback_window(platform::qt::FormView::attach(window.form).widget());

    // Every deliberate end goes through the main window's unload, which puts the mixer back.
    std::unique_ptr<QSocketNotifier> signals;
    bool end_asked = false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) == 0) {
        signals = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
        QObject::connect(signals.get(), &QSocketNotifier::activated, [&window, &end_asked] {
            char byte;
            [[maybe_unused]] const ssize_t n = ::read(signal_pipe[0], &byte, 1);
            // Before the main window has loaded, the end waits for it, as its unload puts
            // the mixer back.
            if (window.form.loaded())
                window.end_now();
            else
                end_asked = true;
        });
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, on_signal);
    }
    toolkit_message_handler = qInstallMessageHandler(on_toolkit_message);
    display_gone = [&window] { window.tell_display_gone(); };
    std::unique_ptr<mainwindow::Splash> splash;
    // A second start in this folder brings this program's window forward.
    std::unique_ptr<QSocketNotifier> second_starts;
    if (forward && forward->fd() >= 0) {
        second_starts = std::make_unique<QSocketNotifier>(forward->fd(), QSocketNotifier::Read);
        QObject::connect(second_starts.get(), &QSocketNotifier::activated, [&] {
            forward->serve_one([&] {
                if (splash && splash->stage() != mainwindow::Splash::Stage::Done) {
                    splash->ZOrder(0);
                    return true;
                }
                if (!window.bring_forward()) return false;
                if (platform::qt::FormView* v = platform::qt::FormView::find(window.form)) v->widget()->activateWindow();
                return true;
            });
        });
    }
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, [&window](QSessionManager&) { window.end_now(); });

    bool ended = false;
    // A main window that cannot load leaves nothing to show: the program says why and ends,
    // through the window's unload, which puts the mixer back.
    const auto start_failed = [&](const std::string& why) {
        const std::string message = "TavrixPro could not start: the main window did not load (" + why + ").";
        std::fprintf(stderr, "TavrixPro: %s\n", message.c_str());
        platform::ui::MsgBox(message, platform::ui::msgbox::Critical);
        platform::ui::run_guarded("FR_K4Vmain.Unload", [&] { window.end_now(); });
        QCoreApplication::exit(1);
    };
    splash = std::make_unique<mainwindow::Splash>([&] { window.form.Hide(); },
                                                  [&] {
                                                      if (ended || !window.form.loaded()) return;
                                                      if (end_asked)
                                                          window.end_now();
                                                      else
                                                          window.form.Show();
                                                  },
                                                  start_failed);
    splash->Show();
    const int result = QApplication::exec();
    ended = true;

    // Every window goes while the toolkit is still there: the ones still loaded are unloaded,
    // then destroyed (those kept in statics too), then whatever view is left lets go of its
    // model, and the windows' widgets are deleted before the application.
    display_gone = nullptr;
    signals.reset();
    second_starts.reset();
    mainwindow::unload_every_window();
    splash.reset();
    main_window.reset();
    mainwindow::destroy_kept_windows();
    platform::qt::FormView::release_all();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    platform::audio::set_audio_system(nullptr);
    platform::mixer::set_mixer_system(nullptr);
    return result;
}
