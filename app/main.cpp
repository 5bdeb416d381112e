// TavrixPro: starts Qt, installs the Qt services and shows the first window.
#include <QApplication>

#include "app/first_window.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/ui/message_box.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("TavrixPro");
    // The program ends when its forms say so, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::qt::QtServices services;
    // Printing, the tray, the web opener and the views of the rich controls.
    platform::qt::QtDesktopServices desktop;
    platform::ui::set_application_title("TavrixPro");

    app::FirstWindow window;
    window.form.Unload.connect([](int16_t& cancel) {
        if (cancel == 0) QCoreApplication::quit();
    });
    window.form.Show();
    return QApplication::exec();
}
