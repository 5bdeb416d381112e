// View of a flex grid: a QTableWidget without Qt's headers; the fixed rows and columns are
// drawn as headings in the button colour. A click on a cell goes to the model as its cell.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/flex_grid.h"

class QTableWidget;

namespace platform::qt {

class FlexGridView : public ControlView {
public:
    FlexGridView(platform::ui::FlexGrid& model, QWidget* parent);
    QTableWidget* table() const { return q_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    bool own_dbl_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    void apply_cells();
    void apply_current();
    platform::ui::FlexGrid& grid_;
    QTableWidget* q_;
};

}  // namespace platform::qt
