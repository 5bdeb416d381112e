// View of the web window's browser control: the address it handed to the desktop browser.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/web.h"

class QLabel;

namespace platform::qt {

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
