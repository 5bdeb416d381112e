// The web window over the real web engine: the menu opens the window, which shows a page
// served by a web server of the test's own on the loopback, and the engine's own page for a
// loopback port that refuses connections; without the engine, a page of the window's own.
// Its own binary, so that only it loads the engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "mainwindow/tests/local_http_server.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/qt/offscreen.h"
#include "platform/qt/web/page_probe.h"
#include "platform/qt/web/web_engine.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
namespace web = platform::qt::web;

constexpr int kPageTimeoutMs = 120000;  // a loaded machine may take long to start the engine

#ifdef __SANITIZE_ADDRESS__
#define SKIP_WHERE_THE_ENGINE_CANNOT_RUN()                                                                       \
    GTEST_SKIP() << "The web engine's own code fails under AddressSanitizer (new-delete-type-mismatch inside " \
                    "libQt6WebEngineCore); this test runs in the normal build."
#else
#define SKIP_WHERE_THE_ENGINE_CANNOT_RUN() (void)0
#endif

class WebWindowEngineTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        static const bool ready = [] {
            web::prepare_web_engine();
            platform::qt::ensure_application();
            web::register_web_engine_view();
            return true;
        }();
        (void)ready;
    }
    WebWindow& open_site(const std::string& address) {
        std::ofstream(dir_.path() / "TavrixPro.ini") << "web site address=" << address << "\n";
        MainWindow& w = load();
        w.form.MNU_GOwww.Click();
        EXPECT_NE(w.FR_LoveNet(), nullptr);
        platform::qt::grab_form(*w.FR_LoveNet());  // makes its window and view
        return *w.FR_LoveNet();
    }

    platform::audio::test::TempDir site_{"qv_web_site_"};
};

TEST_F(WebWindowEngineTest, TheMenuShowsTheLocalSiteInsideTheWindow) {
    SKIP_WHERE_THE_ENGINE_CANNOT_RUN();
    ASSERT_EQ(web::web_engine_problem(), "");
    std::ofstream(site_.path() / "index.html")
        << "<html><head><title>TavrixPro local page</title></head>"
           "<body style=\"background:#ffe0c0\"><h1>Served on the loopback</h1></body></html>";
    test::LocalHttpServer server(site_.path());
    WebWindow& net = open_site(server.address());
    platform::ui::WebBrowser& b = net.WebBrowser1;
    EXPECT_EQ(b.LocationURL(), server.address());
    ASSERT_TRUE(web::wait_for_page(b, kPageTimeoutMs));
    EXPECT_EQ(b.own_page(), "");
    EXPECT_TRUE(b.SiteReached());
    EXPECT_EQ(b.LocationName(), "TavrixPro local page");
    EXPECT_NE(web::page_text(b, kPageTimeoutMs).find("Served on the loopback"), std::string::npos);
    EXPECT_GE(server.requests(), 1);

    // Where the display draws web pages the site's colour fills the browser, once the engine
    // has painted; elsewhere (offscreen) the control's own page says why it is not drawn.
    const platform::ui::Colour site_colour = platform::ui::RGB(255, 224, 192);
    auto middle = [&](const platform::qt::GrabbedImage& img) {
        return img.at_twips(net.WebBrowser1.Left() + 1500, net.WebBrowser1.Top() + 3000);
    };
    platform::qt::GrabbedImage img = platform::qt::grab_form(net);
    for (int i = 0; !web::own_page_shown(b) && middle(img) != site_colour && i < 600; ++i) {
        web::run_events_for(100);
        img = platform::qt::grab_form(net);
    }
    img.save_png(fs::temp_directory_path() / "qv_web_window_page.png");
    ASSERT_GT(img.width(), 400);
    if (web::own_page_shown(b))
        EXPECT_NE(middle(img), site_colour);
    else
        EXPECT_EQ(middle(img), site_colour);
}

TEST_F(WebWindowEngineTest, AnUnreachableSiteShowsTheEnginesErrorPage) {
    SKIP_WHERE_THE_ENGINE_CANNOT_RUN();
    ASSERT_EQ(web::web_engine_problem(), "");
    test::RefusingPort closed;
    const std::string address = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
    WebWindow& net = open_site(address);
    platform::ui::WebBrowser& b = net.WebBrowser1;
    ASSERT_TRUE(web::wait_for_page(b, kPageTimeoutMs));
    EXPECT_FALSE(b.SiteReached());
    EXPECT_EQ(b.own_page(), "");  // the engine's page, not one of the control's own
    const std::string text = web::page_text(b, kPageTimeoutMs);
    EXPECT_NE(text.find("ERR_CONNECTION_REFUSED"), std::string::npos) << text;
}

TEST_F(WebWindowEngineTest, WhereTheEngineIsMissingTheWindowSaysSoOnItsOwnPage) {
    const char* before = std::getenv("QTWEBENGINE_PROCESS_PATH");
    const std::string saved = before ? before : "";
    setenv("QTWEBENGINE_PROCESS_PATH", (dir_.path() / "QtWebEngineProcess").c_str(), 1);
    WebWindow& net = open_site("www.example.org");
    if (before)
        setenv("QTWEBENGINE_PROCESS_PATH", saved.c_str(), 1);
    else
        unsetenv("QTWEBENGINE_PROCESS_PATH");
    const platform::ui::WebBrowser& b = net.WebBrowser1;
    EXPECT_FALSE(b.Busy());
    EXPECT_NE(b.own_page().find("The web engine is not installed"), std::string::npos) << b.own_page();
    EXPECT_TRUE(web::own_page_shown(b));
    const std::string text = web::page_text(b, kPageTimeoutMs);
    EXPECT_NE(text.find("The web engine is not installed"), std::string::npos) << text;
    EXPECT_NE(text.find("https://www.example.org"), std::string::npos) << text;
}

}  // namespace
}  // namespace mainwindow
