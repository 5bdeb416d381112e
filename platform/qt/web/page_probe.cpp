/*
 * Blocks the caller while Qt's events keep running, by testing a condition between short event
 * rounds until it holds or a time limit passes. Page text comes through a callback, so there the
 * condition is a flag that the callback sets.
 */
#include "platform/qt/web/page_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "platform/qt/web/web_engine_view.h"

namespace platform::qt::web {

namespace {

// The condition is tested before the clock, so one that already holds gives true even with a
// timeout of 0.
template <class Done>
bool run_events_until(Done done, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

}  // namespace

bool wait_for_page(const platform::ui::WebBrowser& browser, int timeout_ms) {
    return run_events_until([&] { return !browser.Busy(); }, timeout_ms);
}

std::string page_text(const platform::ui::WebBrowser& browser, int timeout_ms) {
    WebEngineView* view = WebEngineView::of(browser);
    if (!view) return {};
    // Shared with the engine's answer, which may come after the wait gave up.
    auto text = std::make_shared<QString>();
    auto answered = std::make_shared<bool>(false);
    view->page_text([text, answered](const QString& t) {
        *text = t;
        *answered = true;
    });
    run_events_until([&] { return *answered; }, timeout_ms);
    return text->toStdString();
}

void run_events_for(int ms) {
    QElapsedTimer clock;
    clock.start();
    // The extra second keeps the limit behind the condition: for ms = 200 the limit is 1200.
    run_events_until([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

bool own_page_shown(const platform::ui::WebBrowser& browser) {
    WebEngineView* view = WebEngineView::of(browser);
    return view && view->own_page_in_front();
}

}  // namespace platform::qt::web
