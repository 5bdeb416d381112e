// TavrixPro: starts Qt and the desktop services, chooses the sound card, registers the
// component libraries, then plays the splash, which brings up the main window. The program
// ends when the main window's unload says so.
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/component_registration.h"
#include "mainwindow/main_window.h"
#include "app/sound_card.h"
#include "mainwindow/splash.h"
#include "mixer/mixer_window.h"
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
#include "platform/ui/message_box.h"
#include "programstate/program_settings.h"

namespace {

// SIGINT, SIGTERM and SIGHUP reach the event loop through a socket pair: the handler only
// writes a byte, and the loop ends the program through the main window's unload.
int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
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
    if (const std::string note = platform::basic::program_folder_note(install, folder); !note.empty())
        setup.startup_notes.push_back(note);
    const programstate::ProgramSettingsLoad settings = programstate::load_program_settings(folder);
    for (const std::string& p : settings.problems) setup.startup_notes.push_back(p);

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
    setup.startup_notes.insert(setup.startup_notes.begin(), card.note);
    if (!card.detail.empty()) std::fprintf(stderr, "TavrixPro: %s\n", card.detail.c_str());
    for (const std::string& p : app::register_components(install)) setup.startup_notes.push_back(p);

    setup.tray_available = [&desktop] { return desktop.tray().available(); };
    mainwindow::MainWindow window(std::move(setup));
    // Where the desktop has no tray, the tray icon's actions go on the main window.
    desktop.tray().set_fallback_window(platform::qt::FormView::attach(window.form).widget());

    // Every deliberate end goes through the main window's unload, which puts the mixer back.
    std::unique_ptr<QSocketNotifier> signals;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) == 0) {
        signals = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
        QObject::connect(signals.get(), &QSocketNotifier::activated, [&window] {
            char byte;
            [[maybe_unused]] const ssize_t n = ::read(signal_pipe[0], &byte, 1);
            window.end_now();
        });
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, on_signal);
    }
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, [&window](QSessionManager&) { window.end_now(); });

    bool ended = false;
    mainwindow::Splash splash([&] { window.form.Hide(); },
                              [&] {
                                  if (!ended && window.form.loaded()) window.form.Show();
                              });
    splash.Show();
    const int result = QApplication::exec();
    ended = true;

    platform::audio::set_audio_system(nullptr);
    mixer::reset_fr_mmixer();
    platform::mixer::set_mixer_system(nullptr);
    return result;
}
