// The engine's view of the web browser control: each navigation of the model is loaded once;
// the engine shows the site, or its own page when the site cannot be reached, and the title
// and outcome go back to the model. In front of the engine stands a page of the control's own
// when the address was refused, when the engine is missing or its page process ended, and on
// a display that cannot draw web pages (no OpenGL, as offscreen): never a blank window.
#pragma once

#include <QString>
#include <functional>

#include "platform/qt/control_view.h"
#include "platform/ui/web.h"

class QLabel;
class QStackedWidget;
class QWebEngineView;

namespace platform::qt::web {

class WebEngineView : public ControlView {
public:
    WebEngineView(platform::ui::WebBrowser& model, QWidget* parent);
    ~WebEngineView() override;

    // The view of a browser control, nullptr while it has none.
    static WebEngineView* of(const platform::ui::WebBrowser& model);

    // The text of the engine's page (handed over later, from the engine), or of the
    // control's own page when the engine holds none.
    void page_text(std::function<void(const QString&)> done) const;
    bool own_page_in_front() const;

protected:
    void changed(const std::string& name) override;
    void apply() override;
    bool consumes_mouse() const override { return false; }

private:
    void navigate();
    void loaded(bool reached);
    void failed(const std::string& why);
    void show_own_page(const QString& why, const QString& address);
    void forget();  // no longer found as the control's view

    platform::ui::WebBrowser& browser_;
    QStackedWidget* stack_;
    QLabel* own_;
    QWebEngineView* engine_ = nullptr;
    int64_t shown_navigation_ = 0;
    bool can_draw_;
    platform::ui::ScopedConnection model_gone_;
};

}  // namespace platform::qt::web
