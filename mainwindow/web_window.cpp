/*
 * Sets up the web window and ties its events to two handlers: loading centres it, asks for the
 * address and navigates, while a change of size or window state refits the browser.
 */
#include "mainwindow/web_window.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/window_placement.h"

namespace mainwindow {

namespace ui = platform::ui;

std::string web_window_caption(const std::string& site) {
    std::string upper = site;
    // The cast to unsigned char matters: toupper is undefined for a negative char, which a
    // non-ASCII byte can be.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "Connecting to " + upper;
}

WebWindow::WebWindow(std::function<std::string()> site)
    : Form("FR_LoveNet"), WebBrowser1(add<ui::WebBrowser>("WebBrowser1")), site_(std::move(site)) {
    Move(0, 0, 8820, 6285);
    WebBrowser1.Move(30, 0, 8745, 6255);
    Load.connect([this] { Form_Load(); });
    Resize.connect([this] { Form_Resize(); });
    WindowState.on_after([this] { Form_Resize(); });  // restored: the browser follows
}

void WebWindow::Form_Load() {
    ui::centre_on_screen(*this);
    const std::string site = site_ ? site_() : std::string();
    Caption = web_window_caption(site);
    // Not checked here: the browser shows its own page for an address it cannot reach.
    WebBrowser1.Navigate(site);
}

// A minimised window leaves the browser's size alone. Otherwise 8820 by 6285 gives 8720 by 5885,
// and a window narrower than 100 gives width 0, not a negative one.
void WebWindow::Form_Resize() {
    if (WindowState() == ui::windowstate::Minimized) return;
    WebBrowser1.Width = std::max(0.0f, Width() - 100);
    WebBrowser1.Height = std::max(0.0f, Height() - 400);
}

}  // namespace mainwindow
