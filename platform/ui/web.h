// Opening web addresses in the desktop's browser. Only http and https are opened; an address
// without a scheme (a bare host name, as the web window's setting holds) is taken as https.
// Anything else is refused with error 5 and says why.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

class WebService {
public:
    virtual ~WebService() = default;
    // Hands a checked http or https address to the desktop; raises when it cannot.
    virtual void open_url(const std::string& url) = 0;
};

void set_web_service(WebService* service);
WebService* web_service();

// The full address that would be opened, or raises 5 for one that may not be.
std::string checked_web_address(const std::string& address);
// Checks the address and opens it through the installed service (error 5 without one).
void open_web_address(const std::string& address);

// The web window's browser control: Navigate opens the address in the desktop browser.
class WebBrowser : public VisualControl {
public:
    explicit WebBrowser(std::string name = "WebBrowser1", int16_t index = kNoIndex);
    const char* kind() const override { return "WebBrowser"; }

    void Navigate(const std::string& address);
    const std::string& LocationURL() const { return location_; }

private:
    std::string location_;
};

// Records the addresses instead of opening them.
class FakeWebService : public WebService {
public:
    FakeWebService();  // installs itself
    ~FakeWebService() override;
    void open_url(const std::string& url) override { opened_.push_back(url); }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace platform::ui
