// View of the web browser control where no web engine is part of the program (the toolkit's
// views alone, as most tests use them): a page of the control's own that says why no site is
// shown and names the address. platform/qt/web replaces it with the engine's view.
#pragma once

#include <QString>

#include "platform/qt/control_view.h"
#include "platform/ui/web.h"

class QLabel;

namespace platform::qt {

// The text of the control's own page: why no site is shown, and the address when there is one.
QString own_web_page_text(const QString& why, const QString& address);

class WebBrowserView : public ControlView {
public:
    WebBrowserView(platform::ui::WebBrowser& model, QWidget* parent);

protected:
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::WebBrowser& browser_;
    QLabel* q_;
};

}  // namespace platform::qt
