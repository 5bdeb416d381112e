// One QApplication for the whole test binary, made on first use.
#pragma once

#include <QApplication>

namespace platform::qt::testing {

inline QApplication& qt_app() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace platform::qt::testing
