/*
 * Drives a form from test code: shows it, sends made-up mouse and key events to its widgets, and
 * reads back pixels or the place of captions. Functions that touch widgets first call
 * ensure_application, since Qt widgets need the application object, then reach the window through
 * FormView::attach. Clicks and keys go straight to the target widget, and waiting window events
 * are run before the answer is given. For captions, captioned_controls picks the controls a person
 * can see, caption_fit measures one of them, and cut_captions and shrunk_captions put the misfits
 * into words.
 */
#include "platform/qt/offscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/basic/error.h"
#include "platform/qt/button_face.h"
#include "platform/qt/check_box_view.h"
#include "platform/qt/control_view.h"
#include "platform/qt/design_fonts.h"
#include "platform/qt/form_view.h"
#include "platform/qt/label_view.h"
#include "platform/qt/qt_desktop_services.h"
#include "platform/qt/qt_services.h"
#include "platform/ui/check_box.h"
#include "platform/ui/form.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/visual_control.h"

namespace platform::qt {

namespace ui = platform::ui;

void ensure_application() {
    // Set before the work starts, so a call that comes back here during the set-up returns at
    // once.
    static bool done = false;
    if (done) return;
    done = true;
    // An application object the caller has already made is kept; only the font and the views are
    // then added.
    if (!QApplication::instance()) {
        // The 0 keeps a platform already named in the environment. This must come before the
        // QApplication, which reads the variable as it is constructed.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals of this call.
        static int argc = 1;
        static char name[] = "offscreen";
        static char* argv[] = {name, nullptr};
        // Lives as long as the process: views and fonts are torn down with it.
        new QApplication(argc, argv);
    }
    set_application_font();
    register_rich_views();
}

void measure_text_as_on_screen(bool on) {
    // Font metrics need the application object, so it is made before the measurer is installed.
    ensure_application();
    if (on)
        install_qt_text_measurer();
    else
        ui::set_text_measurer({});
}

void process_window_events() { QCoreApplication::processEvents(); }

// The pixels must be width * height entries, row after row; at() and save_png() compute their
// index from that.
GrabbedImage::GrabbedImage(int width, int height, std::vector<ui::Colour> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

ui::Colour GrabbedImage::at(int x, int y) const {
    // Tests x and y apart, because an x past the right edge would otherwise land in the next row.
    // A default-made picture has size 0 x 0, so it refuses every point.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
    // Row by row: in a picture 10 wide, x 3, y 2 is entry 2 * 10 + 3 = 23.
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

ui::Colour GrabbedImage::at_twips(float x, float y) const {
    // Rounds down, not towards zero: a point a fraction of a pixel left of the picture becomes -1
    // and is refused by at(), where a plain cast would read column 0.
    return at(int(std::floor(x / ui::kTwipsPerPixel)), int(std::floor(y / ui::kTwipsPerPixel)));
}

bool GrabbedImage::save_png(const std::filesystem::path& file) const {
    QImage img(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const ui::Colour c = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
            // Goes channel by channel, because Colour and QRgb need not keep red and blue in the
            // same bits.
            img.setPixel(x, y, qRgb(ui::red_of(c), ui::green_of(c), ui::blue_of(c)));
        }
    return img.save(QString::fromStdString(file.string()), "PNG");
}

GrabbedImage grab_form(ui::Form& form) {
    ensure_application();
    // The view is attached before Show, and the waiting events run before the grab, so that the
    // window has taken its layout and pending paints when it is read.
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

namespace {

// Presses and lets go of the left button at a point of the form's inside, as often as asked:
// the second press of two comes as the double-click that the system makes of it.
bool press_form(ui::Form& form, float x_twips, float y_twips, int presses) {
    ensure_application();
    QWidget* client = FormView::attach(form).client();
    const QPoint at(int(std::floor(x_twips / ui::kTwipsPerPixel)), int(std::floor(y_twips / ui::kTwipsPerPixel)));
    // childAt finds nothing on the form's bare background or outside it; the client widget itself
    // then takes the press.
    QWidget* target = client->childAt(at);
    if (!target) target = client;
    // Mouse events carry the position in the receiving widget's own coordinates, so the point is
    // moved from the client's to the target's.
    const QPointF local = target->mapFrom(client, QPointF(at));
    const QPointF global = target->mapToGlobal(local);
    // A person's press activates the window and gives the focus to the first widget from the
    // one under the mouse outwards that takes it by a click.
    client->window()->activateWindow();
    // Disabled widgets and those without click focus are passed over. The walk ends at the window,
    // so focus stays where it was if nothing on the way takes it.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (w->isWindow()) break;
    }
    process_window_events();
    for (int i = 0; i < presses; ++i) {
        // With presses = 2 the target gets press, release, double-click, release; with 1 the
        // double-click is not reached.
        const QEvent::Type down = i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        QMouseEvent press(down, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        // The button state of a release is the state after it, so the left button is named as the
        // cause but no longer as held.
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
    process_window_events();
    // The place is tested only for the answer; the events have been sent by then.
    return client->rect().contains(at);
}

}  // namespace

bool click_form(ui::Form& form, float x_twips, float y_twips) { return press_form(form, x_twips, y_twips, 1); }

bool double_click_form(ui::Form& form, float x_twips, float y_twips) { return press_form(form, x_twips, y_twips, 2); }

bool type_form(ui::Form& form, const std::string& text) {
    ensure_application();
    // Asks the window, not the application, for its focus widget, so the answer does not hang on
    // the window being the active one. It is looked up once: all the text goes to this widget,
    // even if a key moves the focus.
    QWidget* target = FormView::attach(form).client()->window()->focusWidget();
    if (!target) return false;
    for (const QChar ch : QString::fromStdString(text)) {
        // A letter's key is its capital; digits and signs are their own.
        const int key = ch.toUpper().unicode();
        // The character travels as the event's text, which is what an edit field inserts. No Shift
        // is reported, even for a capital.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &release);
    }
    process_window_events();
    return true;
}

bool press_key_form(ui::Form& form, const std::string& key) {
    ensure_application();
    QWidget* target = FormView::attach(form).client()->window()->focusWidget();
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
    // A sequence can hold several keys: "End" counts 1 and passes, "Ctrl+K, Ctrl+C" counts 2 and
    // an empty name 0, and both are refused.
    if (!target || sequence.count() != 1) return false;
    const QKeyCombination combination = sequence[0];
    // Modifiers in the name are passed on, as in "Shift+End". The event has no text, so it suits
    // keys that act; type_form is the one that enters characters.
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(target, &release);
    process_window_events();
    return true;
}

namespace {

// Searches the client's descendants at every depth and matches the model by address, not by name,
// since members of a control array share one name. Null when the control has no view there or the
// view has no widget.
ControlView* view_of(QWidget* client, const ui::Control& control) {
    for (QObject* o : client->findChildren<QObject*>()) {
        auto* v = dynamic_cast<ControlView*>(o);
        if (v && &v->model() == &control && v->widget()) return v;
    }
    return nullptr;
}

// The part of a rectangle of the widget that its window shows: what lies outside the widget
// itself or any of its containers up to the form's inside is hidden.
QRect shown_part(const QWidget* w, const QWidget* client, QRect r) {
    // Works in the widget's own coordinates. For a widget at 10, 5 in a container of 100 x 50, the
    // container's rectangle starts at -10, -5, so only the widget's columns 0 to 89 remain.
    r &= w->rect();
    QPoint offset(0, 0);
    for (const QWidget* c = w; c && c != client; c = c->parentWidget()) {
        // Sums the positions on the way out, giving the widget's place within the container being
        // tested. The client is the last one to cut, as the parent of the outermost child.
        offset += c->pos();
        const QWidget* parent = c->parentWidget();
        if (!parent) break;
        r &= QRect(parent->rect().topLeft() - offset, parent->size());
    }
    return r;
}

// What a person sees: a control shown, for the most part within its containers' edges (not
// scrolled away) and not under the controls in front of it (as labels laid under a graph).
bool on_screen(const QWidget* client, const QWidget* w) {
    // Visible here means not hidden, by itself or by a container below the client; being covered
    // or scrolled away is tested below.
    if (!w->isVisibleTo(client)) return false;
    const QRect inside = shown_part(w, client, w->rect());
    if (inside.isEmpty()) return false;
    long uncovered = 0;
    // The rectangles of a region never overlap, so their areas can be added.
    for (const QRect& r : w->visibleRegion().intersected(inside)) uncovered += long(r.width()) * r.height();
    // Strictly more than half: a control of 100 x 20 has 2000 pixels and needs at least 1001 of
    // them uncovered.
    return 2 * uncovered > long(w->width()) * w->height();
}

std::string name_of(const ui::Control& c) {
    return c.in_array() ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

}  // namespace

CaptionFit caption_fit(ui::Form& form, const ui::Control& control) {
    ensure_application();
    QWidget* client = FormView::attach(form).client();
    ControlView* view = view_of(client, control);
    if (!view) platform::basic::raise(platform::basic::err::InvalidProcedureCall, "no view of " + control.Name());
    QWidget* w = view->widget();
    CaptionFit fit;
    // Both sizes start equal. Labels and plain check boxes may lower the drawn one; a caption in a
    // button's face keeps its own font size.
    fit.font_pixels = fit.drawn_pixels = w->font().pixelSize();
    QRect room, need;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // From the top, lines one font height apart, as the label draws them.
        room = label->contentsRect();
        fit.caption = label->text().toStdString();
        const QFont drawn = fitted_label_font(*label);
        fit.drawn_pixels = drawn.pixelSize();
        const QFontMetricsF fm(drawn);
        const WrappedLines lines = wrapped_lines(label->text(), drawn, label->layoutDirection(), room.width());
        // Rounded up so that a part of a pixel counts as needed: a widest line of 40.2 needs 41.
        const QSize size(int(std::ceil(lines.widest)), int(std::ceil(lines.count * (fm.ascent() + fm.descent()))));
        const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
        need = QStyle::alignedRect(w->layoutDirection(), h | Qt::AlignTop, size, room);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        fit.caption = button->text().toStdString();
        QStyleOptionButton opt;
        // The style works out the contents from the option's rectangle and state, so these are
        // filled from the button before it is asked.
        opt.initFrom(button);
        opt.text = button->text();
        // A push button, or a check box drawn as a button, centres its caption in the face
        // in wrapped lines; a plain check box or option button draws one line beside its box.
        const auto* check = dynamic_cast<const ui::CheckBox*>(&control);
        const bool face = qobject_cast<QPushButton*>(w) || (check && check->Style() == 1);
        if (face) {
            room = caption_area(w->rect(), false);
            need = w->fontMetrics().boundingRect(room, int(Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic),
                                                 button->text());
        } else {
            const QStyle::SubElement part =
                qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
            room = w->style()->subElementRect(part, &opt, w);
            const auto* box = qobject_cast<QCheckBox*>(w);
            // Only check boxes have a fitted font; an option button draws in the widget's own.
            const QFont font = box ? fitted_caption_font(*box) : w->font();
            fit.drawn_pixels = font.pixelSize();
            const QFontMetrics drawn(font);
            // The mnemonic flag leaves the "&" of an access key out of the width, as it is not
            // drawn.
            const QSize size = drawn.boundingRect(QRect(), int(Qt::TextShowMnemonic), button->text()).size();
            need = QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, size, room);
        }
    } else {
        platform::basic::raise(platform::basic::err::InvalidProcedureCall, control.Name() + " has no caption view");
    }
    // The text was placed in the full room, as the view draws it, and only now is the room cut to
    // what shows. Cutting first would move centred or right-aligned text into the visible part and
    // hide the loss.
    const QRect shown = shown_part(w, client, room);
    fit.room_left = shown.left(), fit.room_top = shown.top();
    // Nothing may be left of the room; its size is then 0, and whole() fails for any text that has
    // a width.
    fit.room_width = std::max(0, shown.width()), fit.room_height = std::max(0, shown.height());
    fit.need_left = need.left(), fit.need_top = need.top(), fit.need_width = need.width(),
    fit.need_height = need.height();
    return fit;
}

std::vector<const ui::Control*> captioned_controls(ui::Form& form) {
    ensure_application();
    QWidget* client = FormView::attach(form).client();
    std::vector<const ui::Control*> out;
    // Takes a child before its own children. A container without a caption or a view is still
    // searched; a std::function is used because the visitor calls itself.
    const std::function<void(const ui::Control&)> visit = [&](const ui::Control& c) {
        for (const ui::Control* child : c.children()) {
            ControlView* v = view_of(client, *child);
            if (v && on_screen(client, v->widget())) {
                QWidget* w = v->widget();
                const QString text = qobject_cast<QLabel*>(w)            ? qobject_cast<QLabel*>(w)->text()
                                     : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                         : QString();
                // Other widgets yield an empty text and drop out with the blank captions, so
                // caption_fit is not asked about a kind it raises an error for.
                if (!text.trimmed().isEmpty()) out.push_back(child);
            }
            visit(*child);
        }
    };
    visit(form);
    return out;
}

std::vector<std::string> cut_captions(ui::Form& form) {
    std::vector<std::string> cut;
    for (const ui::Control* c : captioned_controls(form)) {
        const CaptionFit fit = caption_fit(form, *c);
        // For example, a text 72 wide at 0 in a room 60 wide at 0 ends at 72, beyond 60, and is
        // listed.
        if (fit.whole()) continue;
        const auto at = [](int w, int h, int x, int y) {
            return std::to_string(w) + " x " + std::to_string(h) + " at " + std::to_string(x) + ", " + std::to_string(y);
        };
        cut.push_back(name_of(*c) + " \"" + fit.caption + "\": needs " +
                      at(fit.need_width, fit.need_height, fit.need_left, fit.need_top) + " px; has " +
                      at(fit.room_width, fit.room_height, fit.room_left, fit.room_top));
    }
    return cut;
}

std::vector<std::string> shrunk_captions(ui::Form& form) {
    std::vector<std::string> shrunk;
    for (const ui::Control* c : captioned_controls(form)) {
        const CaptionFit fit = caption_fit(form, *c);
        // Independent of the fit: a caption drawn at 11 pixels instead of 13 is listed here even
        // if it now shows whole.
        if (fit.drawn_pixels >= fit.font_pixels) continue;
        shrunk.push_back(name_of(*c) + " \"" + fit.caption + "\": " + std::to_string(fit.font_pixels) + " px in " +
                         std::to_string(fit.drawn_pixels));
    }
    return shrunk;
}

}  // namespace platform::qt
