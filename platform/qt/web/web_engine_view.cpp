/*
 * Shows a browser control through a stack of two widgets: a label with the control's own text and,
 * from the first accepted address on, a Qt web engine view. A model change goes through changed to
 * apply, which puts up the model's own page or starts a load. The engine's signals come back
 * through loaded and failed, which report to the model with applying_ set and may bring the label
 * to the front. A shared map finds the view from its model.
 */
#include "platform/qt/web/web_engine_view.h"

#include <QLabel>
#include <QOpenGLContext>
#include <QStackedWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <map>

#include "platform/qt/qt_convert.h"
#include "platform/qt/web/web_engine.h"
#include "platform/qt/web_browser_view.h"

namespace platform::qt::web {

namespace ui = platform::ui;

namespace {

std::map<const ui::WebBrowser*, WebEngineView*>& views() {
    static std::map<const ui::WebBrowser*, WebEngineView*> m;
    return m;
}

// The engine draws through OpenGL; a display without it (offscreen) leaves its pages blank.
bool display_draws_web_pages() {
    static const bool can = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return can;
}

const char* kCannotDraw = "This display cannot draw web pages (it has no OpenGL).";

}  // namespace

WebEngineView::WebEngineView(ui::WebBrowser& model, QWidget* parent)
    : ControlView(model, new QStackedWidget(parent)),
      browser_(model),
      stack_(static_cast<QStackedWidget*>(widget())),
      own_(new QLabel(stack_)),
      can_draw_(display_draws_web_pages()) {
    own_->setAlignment(Qt::AlignCenter);
    own_->setWordWrap(true);
    own_->setMargin(12);
    own_->setAutoFillBackground(true);
    stack_->addWidget(own_);
    views()[&model] = this;
    // The page goes with its control, not later with the widget: the engine wants every page
    // gone before the application object ends it.
    model_gone_ = model.Destroying.connect_scoped([this] {
        // With engine_ null, page_text answers from the label without touching the model.
        delete engine_;
        engine_ = nullptr;
        forget();
    });
}

WebEngineView::~WebEngineView() { forget(); }

void WebEngineView::forget() {
    auto it = views().find(&browser_);
    // A newer view of the same model may have taken the entry, so this one removes it only while
    // it is still its own.
    if (it != views().end() && it->second == this) views().erase(it);
}

WebEngineView* WebEngineView::of(const ui::WebBrowser& model) {
    auto it = views().find(&model);
    return it == views().end() ? nullptr : it->second;
}

void WebEngineView::apply() {
    // The model's own page wins over a navigation. shown_navigation_ is left alone then, so a
    // navigation not yet taken is still loaded when apply next finds that page empty.
    if (!browser_.own_page().empty())
        show_own_page(qstr(browser_.own_page()), qstr(browser_.LocationURL()));
    else if (browser_.navigation() != shown_navigation_)
        navigate();
}

// A change of LocationName is dropped, since neither apply nor the label's text uses it.
void WebEngineView::changed(const std::string& name) {
    if (name == "LocationURL" || name == "own_page")
        apply();
    else if (name != "LocationName")
        ControlView::changed(name);
}

void WebEngineView::navigate() {
    // Recorded before anything can fail, so a refused address is not tried again at the next
    // apply; another try needs a new navigation number.
    shown_navigation_ = browser_.navigation();
    const QString address = qstr(browser_.LocationURL());
    if (const std::string problem = web_engine_problem(); !problem.empty()) return failed(problem);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return failed("Not a web address: " + browser_.LocationURL());
    // Built at the first valid address and reused while it lives, so its signals are connected
    // once.
    if (!engine_) {
        engine_ = new QWebEngineView(stack_);
        stack_->addWidget(engine_);
        QObject::connect(engine_, &QWebEngineView::loadFinished, this, [this](bool ok) { loaded(ok); });
        QObject::connect(engine_->page(), &QWebEnginePage::renderProcessTerminated, this,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                             if (status == QWebEnginePage::NormalTerminationStatus) return;
                             failed("The web engine's page process ended " +
                                    std::string(status == QWebEnginePage::KilledTerminationStatus ? "killed" : "abnormally") +
                                    " (exit code " + std::to_string(code) + ").");
                         });
    }
    engine_->load(url);
    // Brings the engine back to the front when an earlier failure had put the label there.
    if (can_draw_)
        stack_->setCurrentWidget(engine_);
    else
        show_own_page(QString::fromLatin1(kCannotDraw) + QStringLiteral("\n\nLoading the page…"), address);
}

void WebEngineView::loaded(bool reached) {
    const QString title = engine_->title();
    applying_ = true;
    browser_.page_loaded(title.toStdString(), reached);
    applying_ = false;
    if (!can_draw_)
        show_own_page(QString::fromLatin1(kCannotDraw) + QStringLiteral("\n\n") +
                          (reached ? QStringLiteral("Loaded the page \"%1\".").arg(title)
                                   : QStringLiteral("The site could not be reached.")),
                      qstr(browser_.LocationURL()));
}

void WebEngineView::failed(const std::string& why) {
    applying_ = true;
    browser_.engine_failed(why);
    applying_ = false;
    show_own_page(qstr(why), qstr(browser_.LocationURL()));
}

void WebEngineView::show_own_page(const QString& why, const QString& address) {
    own_->setText(own_web_page_text(why, address));
    stack_->setCurrentWidget(own_);
}

bool WebEngineView::own_page_in_front() const { return stack_->currentWidget() == own_; }

void WebEngineView::page_text(std::function<void(const QString&)> done) const {
    // The label's text is handed over inside this call, the engine's later, so callers must be
    // ready for both.
    if (!engine_ || !browser_.own_page().empty()) return done(own_->text());
    engine_->page()->toPlainText([done = std::move(done)](const QString& text) { done(text); });
}

}  // namespace platform::qt::web
