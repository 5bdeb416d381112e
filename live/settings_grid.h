// The online component's settings grid: a small grid of text cells with a current cell.
// Stand-in for the program's flex grid model, with only what the settings grid uses.
#pragma once

#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/visual_control.h"

namespace live {

class SettingsGrid : public platform::ui::VisualControl {
public:
    SettingsGrid(std::string name, int32_t rows, int32_t cols)
        : VisualControl(std::move(name)), rows_(rows), cols_(cols),
          cells_(static_cast<size_t>(rows * cols)) {}
    const char* kind() const override { return "MSFlexGrid"; }

    int32_t Rows() const { return rows_; }
    int32_t Cols() const { return cols_; }
    // The current cell; an index outside the grid raises 381.
    int32_t Row() const { return row_; }
    int32_t Col() const { return col_; }
    void set_Row(int32_t r) { row_ = check(r, rows_); }
    void set_Col(int32_t c) { col_ = check(c, cols_); }
    const std::string& TextMatrix(int32_t r, int32_t c) const { return cells_[at(r, c)]; }
    void set_TextMatrix(int32_t r, int32_t c, const std::string& text) {
        cells_[at(r, c)] = text;
        property_changed("TextMatrix");
    }
    // The user clicks a cell: it becomes current, then Click runs.
    void user_click_cell(int32_t r, int32_t c) {
        set_Row(r);
        set_Col(c);
        user_click();
    }

private:
    static int32_t check(int32_t i, int32_t n) {
        if (i < 0 || i >= n) platform::basic::raise(381, "Invalid property array index");
        return i;
    }
    size_t at(int32_t r, int32_t c) const {
        return static_cast<size_t>(check(r, rows_) * cols_ + check(c, cols_));
    }
    int32_t rows_, cols_;
    int32_t row_ = 1, col_ = 1;
    std::vector<std::string> cells_;
};

}  // namespace live
