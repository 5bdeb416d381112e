// Flex grid: a table of text cells with fixed heading rows and columns, a current cell
// (Row, Col), column widths, rows added and removed at run time. A user click on a cell
// makes it the current cell and raises Click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace err {
constexpr int32_t InvalidRowValue = 30009;
constexpr int32_t InvalidColValue = 30010;
constexpr int32_t CannotRemoveLastNonFixedRow = 30015;
}  // namespace err

namespace flexalign {
constexpr int16_t Left = 1;
constexpr int16_t Center = 4;
constexpr int16_t Right = 7;
constexpr int16_t General = 9;
}  // namespace flexalign

class FlexGrid : public VisualControl {
public:
    static constexpr float kDefaultColWidth = 960.0f;
    static constexpr float kRowHeight = 240.0f;

    explicit FlexGrid(std::string name = "Grid1", int16_t index = kNoIndex);
    const char* kind() const override { return "FlexGrid"; }

    // Rows and Cols never fall below the fixed rows and columns (error 380); shrinking
    // drops the cells beyond and moves the current cell inside.
    Prop<int32_t> Rows;
    Prop<int32_t> Cols;
    Prop<int32_t> FixedRows;
    Prop<int32_t> FixedCols;
    // The current cell; outside the grid raises 30009 (row) or 30010 (column).
    Prop<int32_t> Row;
    Prop<int32_t> Col;
    // Column headings "a|b|c" (a leading <, ^ or > aligns the column) and, after ";",
    // row headings. Sets Cols (and Rows), the heading texts and the column widths.
    Prop<std::string> FormatString;

    const std::string& TextMatrix(int32_t row, int32_t col) const;
    void SetTextMatrix(int32_t row, int32_t col, const std::string& text);
    // The current cell's text.
    const std::string& Text() const { return TextMatrix(Row(), Col()); }
    void SetText(const std::string& text) { SetTextMatrix(Row(), Col(), text); }

    float ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, float twips);  // -1: back to the default width
    int16_t ColAlignment(int32_t col) const;
    void SetColAlignment(int32_t col, int16_t alignment);

    // A row whose cells are the tab-separated parts of item, at index (-1: at the end).
    void AddItem(const std::string& item, int32_t index = -1);
    // Removes a row that is not fixed; the last row below the fixed ones stays (30015).
    void RemoveItem(int32_t index);
    // Empties every cell; the shape stays.
    void Clear();

    // The user clicked or double-clicked a cell (fixed cells included).
    void user_click_cell(int32_t row, int32_t col);
    void user_dbl_click_cell(int32_t row, int32_t col);

private:
    void check_row(int32_t row) const;
    void check_col(int32_t col) const;
    void reshape();
    void size_cells(int32_t rows, int32_t cols);
    void apply_format_string();

    std::vector<std::vector<std::string>> cells_;  // [row][col]
    std::vector<float> widths_;                      // < 0: default
    std::vector<int16_t> aligns_;
};

}  // namespace platform::ui
