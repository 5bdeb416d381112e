/*
 * The constructor points the program's global hooks at this object's members, then listens for
 * forms being shown so that FormView can attach to them. The destructor takes the hooks back,
 * except the event loop's, which ~QtEventLoop clears itself.
 */
#include "platform/qt/qt_services.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/design_fonts.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_convert.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/window_placement.h"

namespace platform::qt {

void install_qt_text_measurer() {
    platform::ui::set_text_measurer([](const platform::ui::FontSpec& f, std::string_view text) {
        // Measuring goes through to_qfont, so extents use its pixel sizes. The height is the
        // font's, whatever the text, so an empty string still has one.
        const QFontMetricsF fm(to_qfont(f));
        const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return platform::ui::TextExtent{to_twips(fm.horizontalAdvance(s)), to_twips(fm.height())};
    });
}

QtServices::QtServices() {
    platform::ui::set_event_loop(&loop_);
    platform::ui::set_message_box_service(&message_box_);
    platform::ui::set_common_dialog_service(&dialogs_);
    install_qt_text_measurer();
    set_application_font();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and panels. At 15 twips a pixel, 1920 pixels
        // give 28800 twips; with no screen the size stays as it was.
        const QRect area = screen->availableGeometry();
        platform::ui::set_screen_size({to_twips(area.width()), to_twips(area.height())});
    }
    showing_ = platform::ui::Form::Showing().connect_scoped([](platform::ui::Form& f) { FormView::attach(f); });
}

QtServices::~QtServices() {
    if (platform::ui::message_box_service() == &message_box_) platform::ui::set_message_box_service(nullptr);
    if (platform::ui::common_dialog_service() == &dialogs_) platform::ui::set_common_dialog_service(nullptr);
    platform::ui::set_text_measurer({});
}

}  // namespace platform::qt
