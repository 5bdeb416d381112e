/*
 * Each attached icon gets a follower object that carries traffic both ways: the model's Changed
 * event refreshes the Qt icon, and Qt's clicks and menu actions call back into the model. The
 * follower is made a child of the application and deletes itself when the model announces its
 * destruction, so the service keeps no list.
 */
#include "platform/qt/qt_tray_service.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

#include "platform/qt/picture_source.h"
#include "platform/qt/qt_convert.h"
#include "platform/ui/handler_guard.h"

namespace platform::qt {

namespace ui = platform::ui;

namespace {
// Follows one tray icon model with a QSystemTrayIcon, or with actions on a window.
class TrayFollower : public QObject {
public:
    TrayFollower(ui::TrayIcon& model, bool tray, QWidget* fallback) : QObject(qApp), model_(&model) {
        conns_.push_back(model.Destroying.connect_scoped([this] {
            // deleteLater only takes effect back in the event loop; until then the null pointer
            // makes late clicks and actions do nothing.
            model_ = nullptr;
            conns_.clear();
            deleteLater();
        }));
        conns_.push_back(model.Changed.connect_scoped([this](const char*) { apply(); }));
        menu_ = new QMenu(QStringLiteral("Tray"));
        // The actions are read once, here; apply() does not touch the menu, so later changes to
        // the model's list do not reach it.
        for (auto& a : model.actions()) {
            QAction* act = menu_->addAction(qstr(a.caption));
            ui::Event<>* ev = a.event;
            QObject::connect(act, &QAction::triggered, this, [this, ev, caption = a.caption] {
                // A failing handler is reported; nothing may unwind into Qt.
                if (model_ && model_->Enabled()) ui::run_guarded(model_->Name() + "." + caption, [ev] { (*ev)(); });
            });
        }
        if (tray) {
            icon_ = new QSystemTrayIcon(this);
            icon_->setContextMenu(menu_);
            QObject::connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                if (!model_) return;
                if (r == QSystemTrayIcon::Trigger) model_->user_click();
                if (r == QSystemTrayIcon::DoubleClick) model_->user_dbl_click();
                if (r == QSystemTrayIcon::Context) model_->user_right_click();
            });
        } else if (fallback) {
            // With neither a tray nor a fallback window, the menu is built but shown nowhere.
            if (auto* bar = fallback->findChild<QMenuBar*>()) {
                bar->addMenu(menu_);
            } else {
                // The actions still belong to menu_, so they leave the window when the follower
                // deletes it.
                fallback->addActions(menu_->actions());
                fallback->setContextMenuPolicy(Qt::ActionsContextMenu);
            }
        }
        apply();
    }
    // Neither the tray icon nor a menu bar takes ownership of the menu, and it has no parent, so
    // it is deleted by hand.
    ~TrayFollower() override { delete menu_; }

private:
    void apply() {
        if (!model_ || !icon_) return;
        icon_->setToolTip(qstr(model_->ToolTipText()));
        const QColor c = model_->showing_flash() ? QColor(233, 0, 0) : QColor(78, 92, 141);
        icon_->setIcon(icon_or_mark(model_->current_picture(), c, 22));
        // Visibility comes last, so the icon already has its picture when it appears.
        icon_->setVisible(model_->Visible());
    }

    ui::TrayIcon* model_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<ui::ScopedConnection> conns_;
};
}  // namespace

bool QtTrayService::available() const { return !no_tray_ && QSystemTrayIcon::isSystemTrayAvailable(); }

// Tray or fallback is decided at this moment; changing either setting later does not move an icon
// already attached.
void QtTrayService::attach(ui::TrayIcon& icon) { new TrayFollower(icon, available(), fallback_); }

}  // namespace platform::qt
