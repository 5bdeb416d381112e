#include "platform/qt/file_list_box_view.h"

#include <QListWidget>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

FileListBoxView::FileListBoxView(ui::FileListBox& model, QWidget* parent)
    : ControlView(model, new QListWidget(parent)), files_(model), q_(static_cast<QListWidget*>(widget())) {
    q_->setSelectionMode(QAbstractItemView::SingleSelection);
    watch_input(q_->viewport());
    QObject::connect(q_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (model_gone() || applying_ || row < 0) return;
        applying_ = true;
        files_.user_select(row);
        applying_ = false;
    });
    QObject::connect(q_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (model_gone() || !item) return;
        applying_ = true;
        files_.user_dbl_click_item(q_->row(item));
        applying_ = false;
    });
}

void FileListBoxView::apply() {
    const bool was = applying_;
    applying_ = true;
    set_field_colour(*q_, files_.BackColor());
    q_->clear();
    for (int32_t i = 0; i < files_.ListCount(); ++i) q_->addItem(qstr(files_.List(i)));
    q_->setCurrentRow(files_.ListIndex());
    applying_ = was;
}

void FileListBoxView::changed(const std::string& name) {
    if (name == "List" || name == "ListIndex" || name == "Path" || name == "Pattern") {
        apply();
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt
