/*
 * Opens a web address in the desktop's browser, raising InvalidProcedureCall when the address does
 * not parse or the desktop cannot open it.
 */
#include "platform/qt/qt_web_service.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/basic/error.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

void QtWebService::open_url(const std::string& url) {
    // Checked again here: nothing but http and https reaches the desktop.
    const std::string checked = platform::ui::checked_web_address(url);
    // Strict mode rejects malformed text, where Qt's default mode would try to mend it.
    const QUrl u(qstr(checked), QUrl::StrictMode);
    if (!u.isValid()) platform::basic::raise(platform::basic::err::InvalidProcedureCall, "Not a web address: " + url);
    if (!QDesktopServices::openUrl(u))
        platform::basic::raise(platform::basic::err::InvalidProcedureCall, "No web browser could open " + checked);
}

}  // namespace platform::qt
