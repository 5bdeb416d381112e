#include "platform/qt/offscreen.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>

#include "platform/basic/error.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/form.h"
#include "platform/ui/visual_control.h"

namespace platform::qt {

namespace ui = platform::ui;

void ensure_application() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!QApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "offscreen";
        static char* argv[] = {name, nullptr};
        // Lives as long as the process: views and fonts are torn down with it.
        new QApplication(argc, argv);
    }
    register_rich_views();
}

void measure_text_as_on_screen(bool on) {
    ensure_application();
    if (on)
        install_qt_text_measurer();
    else
        ui::set_text_measurer({});
}

void process_window_events() { QCoreApplication::processEvents(); }

GrabbedImage::GrabbedImage(int width, int height, std::vector<ui::Colour> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

ui::Colour GrabbedImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

ui::Colour GrabbedImage::at_twips(float x, float y) const {
    return at(int(std::floor(x / ui::kTwipsPerPixel)), int(std::floor(y / ui::kTwipsPerPixel)));
}

bool GrabbedImage::save_png(const std::filesystem::path& file) const {
    QImage img(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const ui::Colour c = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
            img.setPixel(x, y, qRgb(ui::red_of(c), ui::green_of(c), ui::blue_of(c)));
        }
    return img.save(QString::fromStdString(file.string()), "PNG");
}

GrabbedImage grab_form(ui::Form& form) {
    ensure_application();
    FormView& view = FormView::attach(form);
    form.Show();
    process_window_events();
    const QImage img = view.client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<ui::Colour> px;
    px.reserve(std::size_t(img.width()) * std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            px.push_back(ui::RGB(qRed(c), qGreen(c), qBlue(c)));
        }
    return GrabbedImage(img.width(), img.height(), std::move(px));
}

bool click_form(ui::Form& form, float x_twips, float y_twips) {
    ensure_application();
    QWidget* client = FormView::attach(form).client();
    const QPoint at(int(std::floor(x_twips / ui::kTwipsPerPixel)), int(std::floor(y_twips / ui::kTwipsPerPixel)));
    QWidget* target = client->childAt(at);
    if (!target) target = client;
    const QPointF local = target->mapFrom(client, QPointF(at));
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    process_window_events();
    return client->rect().contains(at);
}

}  // namespace platform::qt
