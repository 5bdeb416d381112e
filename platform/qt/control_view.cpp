/*
 * Keeps one widget and one control model in step, both ways. Model notices come in through the
 * scoped connections and end in changed(), which redraws the property named; widget input comes in
 * through the event filter and ends in the model's user_* calls. report() joins the two: it runs a
 * model call and holds back notices that echo what the widget reported. Views form a tree like the
 * models': a child view is made, given its own children, then synced.
 */
#include "platform/qt/control_view.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_convert.h"
#include "platform/qt/view_factory.h"

namespace platform::qt {

namespace ui = platform::ui;

// The view is a child object of its widget, so deleting the widget deletes the view. No property
// is applied here, since virtual calls in a base constructor would not reach the derived view;
// sync() does that later.
ControlView::ControlView(ui::VisualControl& model, QWidget* widget) : QObject(widget), model_(model), widget_(widget) {
    connections_.push_back(model.Changed.connect_scoped([this](const char* name) {
        if (!widget_) return;
        if (report_ && std::find(report_->echoed.begin(), report_->echoed.end(), name) != report_->echoed.end()) {
            // A name is held once however often it changes. If the user picks row 3 and a handler
            // then sets ListIndex to 5, both notices become one entry, and report() draws the
            // final 5 after the call.
            if (std::find(report_->held.begin(), report_->held.end(), name) == report_->held.end())
                report_->held.emplace_back(name);
            return;
        }
        changed(name);
    }));
    connections_.push_back(model.ChildAdded.connect_scoped([this](ui::Control& c) {
        add_child_view(c);
        restack();
    }));
    connections_.push_back(model.ChildRemoved.connect_scoped([this](ui::Control& c) { children_.erase(&c); }));
    connections_.push_back(model.Destroying.connect_scoped([this] {
        model_gone_ = true;
        connections_.clear();
        // The widget takes this view with it, once the events under way are done.
        if (widget_) {
            widget_->hide();
            widget_->deleteLater();
        }
    }));
    connections_.push_back(model.FocusRequested.connect_scoped([this] {
        if (!widget_) return;
        // The focus of a form is its window's: it becomes the active window.
        if (widget_->isWindow()) {
            if (QWindow* w = widget_->windowHandle()) w->requestActivate();
        } else
            widget_->setFocus(Qt::OtherFocusReason);
    }));
    watch_input(widget);
}

ControlView::~ControlView() = default;

void ControlView::detach() {
    model_gone_ = true;
    connections_.clear();
    for (auto& [model, view] : children_) view->detach();
}

bool ControlView::report(std::initializer_list<const char*> echoed, const std::function<void()>& call) {
    if (model_gone_ || !widget_) return false;
    // A handler may unload the form, and a dialog's own event loop may then take this view.
    QPointer<ControlView> alive(this);
    Report r{{echoed.begin(), echoed.end()}, {}};
    // Reports can nest when a handler causes another one, so the outer one is kept. Restore puts
    // it back even if the call throws, as r is a local that report_ must not outlive.
    Report* const outer = std::exchange(report_, &r);
    struct Restore {
        QPointer<ControlView>& alive;
        Report* outer;
        ~Restore() {
            if (alive) alive->report_ = outer;
        }
    } restore{alive, outer};
    call();
    if (!alive) return false;
    // Put back before the held names are drawn, or a notice raised by the drawing could add to
    // r.held while the loop walks it.
    report_ = outer;
    for (const std::string& name : r.held)
        if (!model_gone_ && widget_) changed(name);
    return !model_gone_ && widget_;
}

void ControlView::watch_input(QWidget* w) {
    w->installEventFilter(this);
    w->setMouseTracking(true);
}

ControlView* ControlView::child_view(const ui::Control& child) const {
    auto it = children_.find(&child);
    return it == children_.end() ? nullptr : it->second;
}

void ControlView::add_child_view(ui::Control& child) {
    // Keeps to one view per child, should both build_children() and ChildAdded meet the same one.
    if (children_.count(&child)) return;
    ControlView* v = make_view(child, container_widget());
    if (!v) return;
    children_[&child] = v;
    // Set before sync(), whose geometry step asks the parent view for its origin.
    v->parent_view_ = this;
    QObject::connect(v, &QObject::destroyed, this, [this, c = &child] { children_.erase(c); });
    v->build_children();
    v->sync();
}

void ControlView::build_children() {
    for (ui::Control* c : model_.children()) add_child_view(*c);
    restack();
}

void ControlView::sync() {
    if (!widget_) return;
    apply_geometry();
    apply_colours();
    widget_->setFont(to_qfont(model_.font()));
    widget_->setToolTip(qstr(model_.ToolTipText()));
    widget_->setEnabled(model_.Enabled());
    apply();
    // Comes last, so that the widget appears with its place, colours and content already set.
    widget_->setVisible(model_.Visible());
}

QPoint ControlView::parent_origin() const { return parent_view_ ? parent_view_->child_origin() : QPoint(); }

void ControlView::apply_geometry() {
    const QPoint origin = parent_origin();
    const auto p = model_.place_twips();
    // At 15 twips per pixel, a child at Left 150 in a container whose inside starts at x 2 lands
    // at 2 + 10 = 12. Negative sizes become 0.
    widget_->setGeometry(origin.x() + to_px(p.left), origin.y() + to_px(p.top), std::max(0, to_px(p.width)),
                         std::max(0, to_px(p.height)));
}

void ControlView::apply_colours() {
    QPalette pal = widget_->palette();
    const QColor back = to_qcolor(model_.BackColor());
    const QColor fore = to_qcolor(model_.ForeColor());
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::Text, fore);
    pal.setColor(QPalette::ButtonText, fore);
    widget_->setPalette(pal);
}

void ControlView::restack() {
    // Back to front: graphical controls first, then windowed ones, each in model order.
    std::vector<ControlView*> light, windowed;
    for (ui::Control* c : model_.children()) {
        if (ControlView* v = child_view(*c)) (v->lightweight() ? light : windowed).push_back(v);
    }
    // raise() puts a widget on top of its siblings, so the last one raised ends in front: children
    // A (windowed), B (light), C (windowed) end as B, A, C from back to front.
    for (auto* v : light)
        if (v->widget()) v->widget()->raise();
    for (auto* v : windowed)
        if (v->widget()) v->widget()->raise();
}

void ControlView::changed(const std::string& name) {
    if (name == "Left" || name == "Top" || name == "Width" || name == "Height") {
        apply_geometry();
    } else if (name == "Visible") {
        widget_->setVisible(model_.Visible());
    } else if (name == "Enabled") {
        widget_->setEnabled(model_.Enabled());
    } else if (name == "ForeColor" || name == "BackColor") {
        apply_colours();
    } else if (name.rfind("Font", 0) == 0) {
        widget_->setFont(to_qfont(model_.font()));
    } else if (name == "ToolTipText") {
        widget_->setToolTip(qstr(model_.ToolTipText()));
    } else if (name == "ZOrder") {
        if (parent_view_) parent_view_->restack();
    } else if (name == "Refresh") {
        widget_->repaint();
    }
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
    if (model_gone_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        QPointF p = me->position();
        // A watched viewport reports positions of its own: (5, 5) in one placed at (1, 1) is (6,
        // 6) in the widget, or 90 twips each way when the child origin is (0, 0).
        if (w && w != widget_) p = w->mapTo(widget_, p.toPoint());
        const QPointF mp = model_point(p);
        const float x = to_twips(mp.x()), y = to_twips(mp.y());
        const int16_t sh = shift_state(me->modifiers());
        if (event->type() == QEvent::MouseButtonPress) {
            after_dbl_click_ = false;
            model_.user_mouse_down(mouse_button(me->button()), sh, x, y);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Qt sends press, release, double-click, release. The first release can raise Click,
            // the second raises MouseUp alone, so the flag is read and cleared here.
            const bool ends_dbl_click = std::exchange(after_dbl_click_, false);
            model_.user_mouse_up(mouse_button(me->button()), sh, x, y);
            if (!own_click() && !ends_dbl_click && me->button() == Qt::LeftButton && widget_ &&
                widget_->rect().contains(p.toPoint()))
                model_.user_click();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            after_dbl_click_ = true;
            if (!own_dbl_click()) model_.user_dbl_click();
        } else {
            model_.user_mouse_move(mouse_buttons(me->buttons()), sh, x, y);
        }
        return consumes_mouse();
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        model_.user_key_down(key_code(ke->key()), shift_state(ke->modifiers()));
        const QString text = ke->text();
        // Just single characters below 256 go on to user_key_press(); an arrow key, which has no
        // text, stops at user_key_down().
        if (text.size() == 1 && text[0].unicode() < 256 && (text[0].isPrint() || text[0] == '\r' || text[0] == '\b')) {
            const int16_t original = int16_t(text[0].unicode());
            const int16_t k = model_.user_key_press(original);
            if (k == 0) return true;
            // The handler put another character in place of the typed one: for 97 turned into 65
            // the edit gets A, and returning true keeps the a out.
            if (k != original) {
                if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->insert(QString(QChar(k)));
                if (auto* edit = qobject_cast<QPlainTextEdit*>(watched)) edit->insertPlainText(QString(QChar(k)));
                return true;
            }
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        model_.user_key_up(key_code(ke->key()), shift_state(ke->modifiers()));
        return false;
    }
    default: return false;
    }
}

}  // namespace platform::qt
