// FR_LoveNet, the web window: its load navigates the embedded browser WebBrowser1 to the
// product's web site (a bare host name from the program's settings file, which the browser
// completes), and its caption names the site. The browser shows its own page when the site
// cannot be reached, and follows the window's size unless the window is minimised.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/web.h"

namespace mainwindow {

// "Connecting to " and the site in capitals.
std::string web_window_caption(const std::string& site);

class WebWindow : public platform::ui::Form {
public:
    // site() gives the address at each load.
    explicit WebWindow(std::function<std::string()> site);

    platform::ui::WebBrowser& WebBrowser1;

    void Form_Load();
    void Form_Resize();

private:
    std::function<std::string()> site_;
};

}  // namespace mainwindow
