/*
 * Prepares the process for Qt WebEngine, enters the engine's view in the view table under
 * "WebBrowser", and checks that the page process is an executable file.
 */
#include "platform/qt/web/web_engine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdlib>
#include <unistd.h>

#include "platform/qt/view_factory.h"
#include "platform/qt/web/web_engine_view.h"

namespace platform::qt::web {

void prepare_web_engine() {
    // The last argument, 0, keeps a value that the environment already has.
    if (::geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // Qt wants this attribute set before the application object exists, so with one already made
    // the call is skipped.
    if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void register_web_engine_view() { register_view("WebBrowser", view_maker<WebEngineView, platform::ui::WebBrowser>()); }

std::string web_engine_problem() {
    // Without its page process the engine ends the whole program at its first page.
    QString process = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH");
    if (process.isEmpty()) process = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/QtWebEngineProcess";
    const QFileInfo info(process);
    if (!info.isFile() || !info.isExecutable())
        return "The web engine is not installed: its page process " + process.toStdString() + " is missing.";
    return {};
}

}  // namespace platform::qt::web
