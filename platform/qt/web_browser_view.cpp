#include "platform/qt/web_browser_view.h"

#include <QLabel>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

WebBrowserView::WebBrowserView(ui::WebBrowser& model, QWidget* parent)
    : ControlView(model, new QLabel(parent)), browser_(model), q_(static_cast<QLabel*>(widget())) {
    q_->setAlignment(Qt::AlignCenter);
    q_->setWordWrap(true);
    q_->setAutoFillBackground(true);
}

void WebBrowserView::apply() {
    q_->setText(browser_.LocationURL().empty() ? QString()
                                               : QStringLiteral("Opened in your web browser:\n") + qstr(browser_.LocationURL()));
}

void WebBrowserView::changed(const std::string& name) {
    if (name == "LocationURL")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt
