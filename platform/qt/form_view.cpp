#include "platform/qt/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QPointer>
#include <QWindow>
#include <cstring>
#include <vector>

#include "platform/qt/qt_convert.h"
#include "platform/ui/dialog_keys.h"
#include "platform/ui/window_placement.h"

namespace platform::qt {

namespace ui = platform::ui;

namespace {
std::map<const ui::Form*, FormView*>& registry() {
    static std::map<const ui::Form*, FormView*> r;
    return r;
}
constexpr int kMenuBarPx = int(ui::Form::kMenuBarTwips / ui::kTwipsPerPixel);
}  // namespace

class FormView::Window : public QWidget {
public:
    Window() : QWidget(nullptr) {}
    FormView* view = nullptr;

protected:
    // A window with no title bar has no frame from the window manager: its thin border is
    // drawn here, around the inside.
    void paintEvent(QPaintEvent*) override {
        const int border = view ? view->own_border_px() : 0;
        if (border <= 0) return;
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));  // the window frame's colour
        const QRect r = rect();
        p.drawRect(QRect(r.left(), r.top(), r.width(), border));
        p.drawRect(QRect(r.left(), r.bottom() - border + 1, r.width(), border));
        p.drawRect(QRect(r.left(), r.top(), border, r.height()));
        p.drawRect(QRect(r.right() - border + 1, r.top(), border, r.height()));
    }
    void closeEvent(QCloseEvent* e) override {
        if (view && !view->user_close(e->spontaneous()))
            e->ignore();
        else
            e->accept();
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (view) view->user_resized(e->size());
    }
    // Keys that no control inside took come here: Enter and Esc press the form's Default and
    // Cancel buttons, and Enter on a focused button presses that one, as in a dialog.
    void keyPressEvent(QKeyEvent* e) override {
        if (view && view->user_dialog_key(*e)) {
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (view) view->user_moved(pos());
    }
    // The window manager frames and places a window as it maps it: once the window is on
    // the screen its frame is known, and the window is kept whole on the screen.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (QWindow* handle = windowHandle(); handle && !watching_expose_) {
            handle->installEventFilter(this);
            watching_expose_ = true;
        }
        check_when_exposed_ = true;
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && check_when_exposed_ && watched == windowHandle() &&
            windowHandle()->isExposed()) {
            check_when_exposed_ = false;
            if (view) view->keep_whole_on_screen();
        }
        return QWidget::eventFilter(watched, e);
    }

private:
    bool watching_expose_ = false;
    bool check_when_exposed_ = false;
};

FormView& FormView::attach(ui::Form& form) {
    if (FormView* v = find(form)) return *v;
    auto* window = new Window();
    auto* view = new FormView(form, window);
    window->view = view;
    registry()[&form] = view;
    QObject::connect(view, &QObject::destroyed, [f = &form] { registry().erase(f); });
    form.Destroying.connect([w = QPointer<QWidget>(window), f = &form] {
        registry().erase(f);
        if (w) {
            static_cast<Window*>(w.data())->view = nullptr;
            w->deleteLater();
        }
    });
    view->build_children();
    view->sync();
    return *view;
}

FormView* FormView::find(const ui::Form& form) {
    auto it = registry().find(&form);
    return it == registry().end() ? nullptr : it->second;
}

void FormView::release_all() {
    std::vector<QPointer<QWidget>> windows;
    for (auto& [form, view] : registry()) {
        view->detach();
        windows.emplace_back(view->widget());
    }
    registry().clear();
    for (QPointer<QWidget>& w : windows) delete w.data();
}

void FormView::detach() {
    menu_connections_.clear();
    menus_added_.reset();
    actions_.clear();
    if (auto* w = static_cast<Window*>(widget())) w->view = nullptr;
    ControlView::detach();
}

FormView::FormView(ui::Form& form, QWidget* window) : ControlView(form, window), form_(form) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new SurfaceWidget(window);
    client_->set_source([this] {
        SurfaceWidget::Source s;
        if (model_gone()) return s;
        s.surface = &form_;
        s.back = form_.BackColor();
        return s;
    });
    layout->addWidget(client_);
    // Input reaches the form through its inside, not through the window's frame.
    window->removeEventFilter(this);
    watch_input(client_);
    rebuild_menus();
    menus_added_ = form.ChildAdded.connect_scoped([this](ui::Control& c) {
        if (std::strcmp(c.kind(), "Menu") == 0) rebuild_menus();
    });
}

QAction* FormView::action_of(const ui::Menu& item) const {
    auto it = actions_.find(&item);
    return it == actions_.end() ? nullptr : it->second;
}

void FormView::rebuild_menus() {
    actions_.clear();
    menu_connections_.clear();
    std::vector<ui::Menu*> tops;
    for (ui::Control* c : form_.children())
        if (std::strcmp(c->kind(), "Menu") == 0) tops.push_back(static_cast<ui::Menu*>(c));
    if (tops.empty()) {
        if (menu_bar_) menu_bar_->hide();
        return;
    }
    if (!menu_bar_) {
        menu_bar_ = new QMenuBar(widget());
        // Items keep to the bar's height; taller ones would all be folded away behind the
        // bar's overflow button.
        menu_bar_->setStyleSheet(
            "QMenuBar { background: palette(window); }"
            "QMenuBar::item { background: transparent; padding: 1px 7px; }"
            "QMenuBar::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
        menu_bar_->setFixedHeight(kMenuBarPx);
        static_cast<QVBoxLayout*>(widget()->layout())->setMenuBar(menu_bar_);
    }
    menu_bar_->clear();
    menu_bar_->show();
    for (ui::Menu* top : tops) {
        QMenu* m = menu_bar_->addMenu(with_access_mark(top->Caption()));
        actions_[top] = m->menuAction();
        QObject::connect(m, &QMenu::aboutToShow, this, [this, top] {
            if (!model_gone()) top->user_click();
        });
        add_menu_items(m, *top);
        watch_menu(*top);
        apply_menu(*top);
    }
}

void FormView::add_menu_items(QMenu* into, ui::Menu& menu) {
    for (ui::Control* c : menu.children()) {
        if (std::strcmp(c->kind(), "Menu") != 0) continue;
        auto* item = static_cast<ui::Menu*>(c);
        QAction* a;
        if (item->is_separator()) {
            a = into->addSeparator();
        } else if (!item->children().empty()) {
            QMenu* sub = into->addMenu(with_access_mark(item->Caption()));
            a = sub->menuAction();
            QObject::connect(sub, &QMenu::aboutToShow, this, [this, item] {
                if (!model_gone()) item->user_click();
            });
            add_menu_items(sub, *item);
        } else {
            a = into->addAction(with_access_mark(item->Caption()));
            QObject::connect(a, &QAction::triggered, this, [this, item] {
                if (!model_gone()) item->user_click();
            });
        }
        actions_[item] = a;
        watch_menu(*item);
        apply_menu(*item);
    }
}

void FormView::watch_menu(ui::Menu& menu) {
    menu_connections_.push_back(menu.Changed.connect_scoped([this, m = &menu](const char*) { apply_menu(*m); }));
    menu_connections_.push_back(menu.ChildAdded.connect_scoped([this](ui::Control&) { rebuild_menus(); }));
    menu_connections_.push_back(menu.Destroying.connect_scoped([this, m = &menu] { actions_.erase(m); }));
}

void FormView::apply_menu(ui::Menu& menu) {
    QAction* a = action_of(menu);
    if (!a) return;
    if (!menu.is_separator()) a->setText(with_access_mark(menu.Caption()));
    a->setCheckable(menu.Checked());
    a->setChecked(menu.Checked());
    a->setEnabled(menu.Enabled());
    a->setVisible(menu.Visible());
    a->setShortcut(QKeySequence(qstr(menu.Shortcut())));
}

QSize FormView::window_size_for_model() const {
    const int border = own_border_px();
    const int w = to_px(form_.client_width()) + 2 * border;
    const int h = to_px(form_.client_height()) + (form_.has_menus() ? kMenuBarPx : 0) + 2 * border;
    return {std::max(1, w), std::max(1, h)};
}

int FormView::own_border_px() const { return form_.has_title_bar() ? 0 : to_px(form_.frame_twips()); }

void FormView::apply_geometry() {
    const Writing writing(*this);
    // A window that is where the model wants it is left alone, so the echo of the user's own
    // move or resize does not reach the window manager in the middle of the drag. A window
    // the program placed is sent its place once before it first shows, also where a new
    // window already stands (0, 0), or the window manager would put it somewhere else.
    const QPoint place(to_px(form_.Left()), to_px(form_.Top()));
    const bool first_placement = form_.placed_on_screen() && !widget()->testAttribute(Qt::WA_Moved);
    if (widget()->size() != window_size_for_model()) widget()->resize(window_size_for_model());
    if (widget()->pos() != place || first_placement) widget()->move(whole_on_screen(place));
}

QPoint FormView::whole_on_screen(QPoint frame_top_left) const {
    const QWidget* w = widget();
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return frame_top_left;
    // The frame as far as it is known: none before the window manager first frames it.
    const QSize outer = w->frameGeometry().size();
    const QRect area = screen->availableGeometry();
    const auto [left, top] = ui::whole_inside({frame_top_left.x(), frame_top_left.y(), outer.width(), outer.height()},
                                              {area.x(), area.y(), area.width(), area.height()});
    return {left, top};
}

void FormView::keep_whole_on_screen() {
    if (model_gone()) return;
    const QPoint now = widget()->pos();
    const QPoint whole = whole_on_screen(now);
    if (whole != now) widget()->move(whole);
}

void FormView::apply_flags() {
    Qt::WindowFlags f = Qt::Window;
    const int16_t bs = form_.BorderStyle();
    // No title bar, no frame from the window manager: a border, if any, is our own.
    if (!form_.has_title_bar()) f |= Qt::FramelessWindowHint;
    if (bs == 4 || bs == 5) f |= Qt::Tool;
    if (form_.TopMost()) f |= Qt::WindowStaysOnTopHint;
    if (form_.has_title_bar()) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_.ControlBox()) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (form_.ControlBox() && form_.MinButton()) f |= Qt::WindowMinimizeButtonHint;
        if (form_.ControlBox() && form_.MaxButton() && bs == 2) f |= Qt::WindowMaximizeButtonHint;
    }
    if (widget()->windowFlags() != f) {
        const bool was_visible = widget()->isVisible();
        widget()->setWindowFlags(f);
        if (was_visible) widget()->show();
    }
    const int border = own_border_px();
    widget()->layout()->setContentsMargins(border, border, border, border);
    widget()->update();
    // Fixed borders cannot be dragged to another size, nor can a window without a frame.
    if ((bs == 2 || bs == 5) && form_.has_title_bar()) {
        widget()->setMinimumSize(0, 0);
        widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        widget()->setFixedSize(window_size_for_model());
    }
}

void FormView::apply() {
    widget()->setWindowTitle(qstr(form_.Caption()));
    apply_flags();
    widget()->setWindowModality(form_.modal() ? Qt::ApplicationModal : Qt::NonModal);
    Qt::WindowStates st = Qt::WindowNoState;
    if (form_.WindowState() == ui::windowstate::Minimized) st = Qt::WindowMinimized;
    if (form_.WindowState() == ui::windowstate::Maximized) st = Qt::WindowMaximized;
    widget()->setWindowState(st);
    client_->update();
}

void FormView::changed(const std::string& name) {
    if (name == "Caption" || name == "BorderStyle" || name == "ControlBox" || name == "MinButton" || name == "MaxButton" ||
        name == "TopMost" || name == "WindowState") {
        apply();
    } else if (name == "ZOrder") {
        widget()->raise();  // a form brought to the front is the front window
    } else if (name == "Visible") {
        if (form_.Visible()) widget()->setWindowModality(form_.modal() ? Qt::ApplicationModal : Qt::NonModal);
        widget()->setVisible(form_.Visible());
        if (form_.Visible()) come_forward();
    } else {
        ControlView::changed(name);
        if (name == "Width" || name == "Height") apply_flags();
        if (name == "DisplayList" || name == "BackColor") client_->update();
    }
}

void FormView::come_forward() {
    QWidget* w = widget();
    // The user minimised it (the model's own minimised state is kept): it comes back.
    if (w->isMinimized() && form_.WindowState() != ui::windowstate::Minimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

QPointF FormView::model_point(const QPointF& p) const { return p - QPointF(client_->pos()); }

void FormView::user_resized(QSize window) {
    if (applying_ || model_gone()) return;
    const int border = own_border_px();
    const QSize c(window.width() - 2 * border,
                  window.height() - 2 * border - (menu_bar_ && menu_bar_->isVisible() ? kMenuBarPx : 0));
    if (window == window_size_for_model()) return;  // the size the model asked for
    const float chrome_w = form_.Width() - form_.client_width();
    const float chrome_h = form_.Height() - form_.client_height();
    report({"Width", "Height"}, [&] {
        form_.Width = to_twips(c.width()) + chrome_w;
        form_.Height = to_twips(c.height()) + chrome_h;
    });
}

void FormView::user_moved(QPoint pos) {
    if (applying_ || model_gone()) return;
    if (pos == QPoint(to_px(form_.Left()), to_px(form_.Top()))) return;
    report({"Left", "Top"}, [&] {
        form_.Left = to_twips(pos.x());
        form_.Top = to_twips(pos.y());
    });
}

bool FormView::user_dialog_key(const QKeyEvent& e) {
    if (model_gone()) return false;
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    const int16_t code = key_code(e.key());
    if (code != ui::dialogkey::Return && code != ui::dialogkey::Escape) return false;
    if (code == ui::dialogkey::Return) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused && focused->window() == widget() && focused->isEnabled()) {
            focused->click();
            return true;
        }
    }
    return ui::press_for_key(form_, code);
}

bool FormView::user_close(bool by_window_system) {
    if (model_gone()) return true;
    // A disabled window takes no input, the window manager's close included; the program's
    // own close (the toolkit's at the end) still closes it.
    if (by_window_system && !form_.Enabled()) return false;
    return form_.user_close();
}

}  // namespace platform::qt
