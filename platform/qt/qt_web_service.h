// Opens checked http and https addresses in the desktop's web browser.
#pragma once

#include "platform/ui/web.h"

namespace platform::qt {

class QtWebService : public platform::ui::WebService {
public:
    void open_url(const std::string& url) override;
};

}  // namespace platform::qt
