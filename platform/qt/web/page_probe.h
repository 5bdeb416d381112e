// For tests of folders that must not see the toolkit: waiting for a web browser control's
// page and reading what its view holds. The toolkit's events run while they wait.
#pragma once

#include <string>

namespace platform::ui {
class WebBrowser;
}

namespace platform::qt::web {

// Runs events until the browser has its page (loaded, or its own page up), at most
// timeout_ms; false when the time ran out first.
bool wait_for_page(const platform::ui::WebBrowser& browser, int timeout_ms);

// The text of the page in the browser's view: the engine's page, else the control's own
// page; "" without an engine view or when the engine did not answer in time.
std::string page_text(const platform::ui::WebBrowser& browser, int timeout_ms);

// Runs events for about ms milliseconds (the engine paints its pages in its own time).
void run_events_for(int ms);

// Whether the view shows the control's own page in front of the engine.
bool own_page_shown(const platform::ui::WebBrowser& browser);

}  // namespace platform::qt::web
