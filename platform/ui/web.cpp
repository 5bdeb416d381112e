/*
 * Turns a written address into a full http or https one and holds the state from which a view
 * shows the page. Navigate runs the text through checked_web_address and keeps either the full
 * address or the reason for refusing it, so right after the call one of location_ and own_page_ is
 * empty. The view answers with page_loaded or engine_failed, and both end the busy state that an
 * accepted address began.
 */
#include "platform/ui/web.h"

#include <algorithm>
#include <cctype>

#include "platform/basic/error.h"
#include "platform/basic/trim.h"

namespace platform::ui {

namespace {

[[noreturn]] void refuse(const std::string& why) {
    platform::basic::raise(platform::basic::err::InvalidProcedureCall, why);
}
}  // namespace

std::string checked_web_address(const std::string& address) {
    std::string a(platform::basic::trim(address, " \t\n\v\f\r"));
    if (a.empty()) refuse("No web address given");
    for (unsigned char c : a)
        if (c < 0x21 || c == 0x7F) refuse("A web address may not hold blanks or control characters: " + a);
    auto scheme_like = [](const std::string& s) {
        if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
        return std::all_of(s.begin(), s.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        });
    };
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    const auto colon = a.find(':');
    const auto sep = a.find("://");
    std::string scheme;
    if (sep != std::string::npos && sep == colon && scheme_like(a.substr(0, sep))) {
        scheme = lower(a.substr(0, sep));
    } else if (colon != std::string::npos && scheme_like(a.substr(0, colon)) &&
               !(colon + 1 < a.size() && std::isdigit(static_cast<unsigned char>(a[colon + 1])))) {
        // "mailto:x", "file:/etc": a scheme without "//"; "host:8080" is a host with a port.
        refuse("Only http and https addresses can be opened, not \"" + lower(a.substr(0, colon)) + ":\"");
    } else {
        scheme = "https";  // a bare host name
        a = "https://" + a;
    }
    if (scheme != "http" && scheme != "https")
        refuse("Only http and https addresses can be opened, not \"" + scheme + ":\"");
    const std::string rest = a.substr(a.find("://") + 3);
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) refuse("Not a web address: " + address);
    return scheme + "://" + rest;
}

WebBrowser::WebBrowser(std::string name, int16_t index) : VisualControl(std::move(name), index) {
    BackColor.store(RGB(255, 255, 255));
}

void WebBrowser::Navigate(const std::string& address) {
    title_.clear();
    reached_ = false;
    try {
        location_ = checked_web_address(address);
        own_page_.clear();
        busy_ = true;
        // Goes up for an accepted address, also when it is the same one again, but not for a
        // refused one.
        ++navigation_;
    } catch (const platform::basic::Error& e) {
        location_.clear();
        own_page_ = e.what();
        busy_ = false;
    }
    property_changed("LocationURL");
}

void WebBrowser::page_loaded(const std::string& title, bool reached) {
    title_ = title;
    reached_ = reached;
    busy_ = false;
    property_changed("LocationName");
}

void WebBrowser::engine_failed(const std::string& why) {
    own_page_ = why;
    busy_ = false;
    reached_ = false;
    property_changed("own_page");
}

}  // namespace platform::ui
