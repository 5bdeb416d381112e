/*
 * Fills a list widget with the model's file names and passes the user's choice back. A pick or
 * double-click goes through report(), which delays the ListIndex echo. A new index moves the
 * current row, while a new list, path, pattern or back colour rebuilds the rows.
 */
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
        // A row of -1 means that no row is current, so there is nothing to select.
        if (applying_ || row < 0) return;
        report({"ListIndex"}, [&] { files_.user_select(row); });
    });
    QObject::connect(q_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const int row = q_->row(item);
        report({"ListIndex"}, [&] { files_.user_dbl_click_item(row); });
    });
}

void FileListBoxView::apply() {
    // clear() and setCurrentRow() can emit currentRowChanged, which the handler must not take for
    // a pick.
    const Writing writing(*this);
    set_field_colour(*q_, files_.BackColor());
    q_->clear();
    for (int32_t i = 0; i < files_.ListCount(); ++i) q_->addItem(qstr(files_.List(i)));
    q_->setCurrentRow(files_.ListIndex());
}

void FileListBoxView::apply_selection() {
    const Writing writing(*this);
    if (q_->currentRow() != files_.ListIndex()) q_->setCurrentRow(files_.ListIndex());
}

void FileListBoxView::changed(const std::string& name) {
    if (name == "ListIndex") {
        apply_selection();
    } else if (name == "List" || name == "Path" || name == "Pattern") {
        apply();
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt
