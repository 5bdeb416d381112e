/*
 * Stands a plain label in for the web page. own_web_page_text joins a reason and an optional
 * address into one text, and the engine's view uses it too. At a change of address, name or own
 * page, apply builds the text anew from the model, so the view keeps no state of its own between
 * changes.
 */
#include "platform/qt/web_browser_view.h"

#include <QLabel>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

QString own_web_page_text(const QString& why, const QString& address) {
    QString text = QStringLiteral("The web page cannot be shown here.\n\n") + why;
    if (!address.isEmpty()) text += QStringLiteral("\n\nAddress: ") + address;
    return text;
}

WebBrowserView::WebBrowserView(ui::WebBrowser& model, QWidget* parent)
    : ControlView(model, new QLabel(parent)), browser_(model), q_(static_cast<QLabel*>(widget())) {
    q_->setAlignment(Qt::AlignCenter);
    q_->setWordWrap(true);
    q_->setMargin(12);
    q_->setAutoFillBackground(true);
}

void WebBrowserView::apply() {
    // The own page wins over the address; with neither, the label is cleared so that no old text
    // stays.
    if (!browser_.own_page().empty())
        q_->setText(own_web_page_text(qstr(browser_.own_page()), QString()));
    else if (!browser_.LocationURL().empty())
        q_->setText(own_web_page_text(QStringLiteral("This program was built without its web browser engine."),
                                      qstr(browser_.LocationURL())));
    else
        q_->clear();
}

void WebBrowserView::changed(const std::string& name) {
    if (name == "LocationURL" || name == "LocationName" || name == "own_page")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt
