// The web browser control: Navigate completes the address as a browser's address bar does
// (a bare host name, as the web window's setting holds, becomes https) and the view's engine
// shows the page, or the engine's own page when the site cannot be reached. Only http and
// https are ever opened; for any other address, and where the view's engine cannot run, the
// control shows a page of its own that says why.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/visual_control.h"

namespace platform::ui {

// The full address a browser would go to, or raises 5 for one that may not be opened.
std::string checked_web_address(const std::string& address);

class WebBrowser : public VisualControl {
public:
    explicit WebBrowser(std::string name = "WebBrowser1", int16_t index = kNoIndex);
    const char* kind() const override { return "WebBrowser"; }

    // Goes to the completed address; an address that may not be opened leaves the control on
    // its own page with the reason. Raises nothing: the page is the answer, as in a browser.
    void Navigate(const std::string& address);

    // The address gone to ("" when none was); the title of the page shown, once loaded.
    const std::string& LocationURL() const { return location_; }
    const std::string& LocationName() const { return title_; }
    // True from a navigation until the view reports its page loaded.
    bool Busy() const { return busy_; }
    // Whether the last page came from the site (false: the engine's error page).
    bool SiteReached() const { return reached_; }
    // Why the control shows a page of its own instead of the site; "" while it shows the site.
    const std::string& own_page() const { return own_page_; }
    // Counts the navigations: the view loads each one once.
    int64_t navigation() const { return navigation_; }

    // For the view: the engine finished the page (reached: the site answered) ...
    void page_loaded(const std::string& title, bool reached);
    // ... or cannot show it at all (the engine is missing, could not start or ended).
    void engine_failed(const std::string& why);

private:
    std::string location_;
    std::string title_;
    std::string own_page_;
    bool busy_ = false;
    bool reached_ = false;
    int64_t navigation_ = 0;
};

}  // namespace platform::ui
