// FR_LoveNet, the web window: its load opens the product's web site (a bare host name from
// the program's settings file) in the desktop's browser through WebBrowser1, and its caption
// names the site. The browser follows the window's size unless the window is minimised.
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
    // site() gives the address at each load; failed(text) tells the user when the site
    // could not be opened.
    WebWindow(std::function<std::string()> site, std::function<void(const std::string&)> failed);

    platform::ui::WebBrowser& WebBrowser1;

    void Form_Load();
    void Form_Resize();

private:
    std::function<std::string()> site_;
    std::function<void(const std::string&)> failed_;
};

}  // namespace mainwindow
