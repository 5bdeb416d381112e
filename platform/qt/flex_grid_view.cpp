/*
 * Copies a grid model into a table widget and sends cell clicks back. A change of content or
 * layout rewrites all the cells, while Row and Col move just the current cell. Clicks go through
 * report(), so both coordinates are drawn after the model call. Moving the current cell from here
 * does not emit cellClicked, so no Writing guard stands around it.
 */
#include "platform/qt/flex_grid_view.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

FlexGridView::FlexGridView(ui::FlexGrid& model, QWidget* parent)
    : ControlView(model, new QTableWidget(parent)), grid_(model), q_(static_cast<QTableWidget*>(widget())) {
    q_->horizontalHeader()->hide();
    q_->verticalHeader()->hide();
    q_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    q_->setSelectionMode(QAbstractItemView::SingleSelection);
    q_->verticalHeader()->setDefaultSectionSize(to_px(ui::FlexGrid::kRowHeight));
    watch_input(q_->viewport());
    QObject::connect(q_, &QTableWidget::cellClicked, this, [this](int r, int c) {
        report({"Row", "Col"}, [&] { grid_.user_click_cell(r, c); });
    });
    QObject::connect(q_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        report({"Row", "Col"}, [&] { grid_.user_dbl_click_cell(r, c); });
    });
}

void FlexGridView::apply_cells() {
    q_->setRowCount(grid_.Rows());
    q_->setColumnCount(grid_.Cols());
    const QColor fixed = to_qcolor(ui::syscolour::ButtonFace);
    for (int r = 0; r < grid_.Rows(); ++r) {
        for (int c = 0; c < grid_.Cols(); ++c) {
            auto* item = q_->item(r, c);
            // A table starts without items in its cells; one is made on first need and reused on
            // later passes.
            if (!item) {
                item = new QTableWidgetItem;
                q_->setItem(r, c, item);
            }
            item->setText(qstr(grid_.TextMatrix(r, c)));
            // With one fixed row and one fixed column, cells (0, 3) and (2, 0) are headings and
            // (1, 1) is not.
            const bool is_fixed = r < grid_.FixedRows() || c < grid_.FixedCols();
            // The empty brush takes the heading colour off a cell that is no longer fixed.
            item->setBackground(is_fixed ? QBrush(fixed) : QBrush());
            const int16_t a = grid_.ColAlignment(c);
            Qt::Alignment al = Qt::AlignVCenter;
            al |= a == ui::flexalign::Center ? Qt::AlignHCenter : a == ui::flexalign::Right ? Qt::AlignRight : Qt::AlignLeft;
            item->setTextAlignment(al);
        }
    }
    for (int c = 0; c < grid_.Cols(); ++c) q_->setColumnWidth(c, to_px(grid_.ColWidth(c)));
    apply_current();
}

void FlexGridView::apply_current() {
    // A grid without rows or columns has no cell that could be current.
    if (grid_.Rows() <= 0 || grid_.Cols() <= 0) return;
    if (q_->currentRow() != grid_.Row() || q_->currentColumn() != grid_.Col()) q_->setCurrentCell(grid_.Row(), grid_.Col());
}

void FlexGridView::apply() {
    set_field_colour(*q_, grid_.BackColor());
    apply_cells();
}

void FlexGridView::changed(const std::string& name) {
    if (name == "Cells" || name == "Rows" || name == "Cols" || name == "FixedRows" || name == "FixedCols" ||
        name == "ColWidth" || name == "ColAlignment" || name == "FormatString") {
        apply_cells();
    } else if (name == "Row" || name == "Col") {
        apply_current();
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt
