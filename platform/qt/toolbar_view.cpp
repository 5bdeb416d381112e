#include "platform/qt/toolbar_view.h"

#include <QAction>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "platform/qt/picture_source.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

ToolbarView::ToolbarView(ui::Toolbar& model, QWidget* parent)
    : ControlView(model, new QToolBar(parent)), toolbar_(model), q_(static_cast<QToolBar*>(widget())) {
    q_->setMovable(false);
    q_->setFloatable(false);
    q_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (q_->layout()) {
        q_->layout()->setSpacing(0);
        q_->layout()->setContentsMargins(0, 0, 0, 0);
    }
}

void ToolbarView::rebuild() {
    q_->clear();
    ui::ImageList* images = toolbar_.image_list();
    // Pictures given to the list after the view was made show too.
    images_changed_ = images ? images->Changed.connect_scoped([this](const char*) {
        QMetaObject::invokeMethod(this, [this] { if (!model_gone()) rebuild(); }, Qt::QueuedConnection);
    }) : ui::ScopedConnection();
    const int image_w = images ? images->ImageWidth() : 16, image_h = images ? images->ImageHeight() : 16;
    q_->setIconSize(QSize(image_w, image_h));
    for (const auto& b : toolbar_.buttons()) {
        if (!b->Visible) continue;
        if (b->Style == ui::tbrstyle::Separator) {
            q_->addSeparator();
            continue;
        }
        if (b->Style == ui::tbrstyle::Placeholder) {
            // Room for a control that lies over the toolbar.
            auto* gap = new QWidget(q_);
            gap->setFixedWidth(40);
            q_->addWidget(gap);
            continue;
        }
        QAction* a = q_->addAction(with_access_mark(b->Caption));
        if (images && !b->Image.empty()) a->setIcon(icon_of(images->find(b->Image), images->ImageWidth(), images->ImageHeight()));
        a->setToolTip(qstr(b->ToolTipText.empty() ? b->Key : b->ToolTipText));
        a->setEnabled(b->Enabled);
        a->setCheckable(b->Style == ui::tbrstyle::Check || b->Style == ui::tbrstyle::ButtonGroup);
        a->setChecked(b->Value);
        a->setData(qstr(b->Key));
        if (b->Caption.empty() && images && !b->Image.empty()) {
            // A picture button without a caption is as wide as its picture and a small
            // border, so a row of them leaves room for the controls lying on the toolbar.
            if (auto* w = q_->widgetForAction(a)) {
                if (auto* tb = qobject_cast<QToolButton*>(w)) tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
                w->setFixedSize(image_w + kPictureBorder, image_h + kPictureBorder - 1);
            }
        }
        QObject::connect(a, &QAction::triggered, this, [this, key = b->Key] {
            if (model_gone()) return;
            // The model flips check buttons itself; the toolbar is rebuilt from it afterwards.
            toolbar_.user_click_button(key);
        });
    }
}

void ToolbarView::apply() { rebuild(); }

void ToolbarView::changed(const std::string& name) {
    if (name == "Buttons" || name == "ImageList") {
        QMetaObject::invokeMethod(this, [this] { if (!model_gone()) rebuild(); }, Qt::QueuedConnection);
    } else {
        ControlView::changed(name);
    }
}

}  // namespace platform::qt
