/*
 * Keeps a grid's cell texts, column widths and alignments in step with its Rows and Cols. A new
 * count is checked and the storage sized for it first; the after-hook then pulls the current cell
 * inside and tells the views. Adding or removing a row edits the storage directly, so those
 * methods store the count and announce the change themselves. A format string goes through the
 * Rows and Cols properties, then fills in headings, widths and alignments.
 */
#include "platform/ui/flex_grid.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
using platform::basic::raise;

// Gives one part more than there are separators, empty ones included: "a||b" makes "a", "", "b",
// and an empty string makes one empty part.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}
}  // namespace

FlexGrid::FlexGrid(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Rows(*this, "Rows", 2),
      Cols(*this, "Cols", 2),
      FixedRows(*this, "FixedRows", 1),
      FixedCols(*this, "FixedCols", 1),
      Row(*this, "Row", 1),
      Col(*this, "Col", 1),
      FormatString(*this, "FormatString", std::string()) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
    Width = 2400.0f;
    Height = 1200.0f;
    Rows.on_check([this](int32_t& v) {
        if (v < FixedRows()) raise(platform::basic::err::InvalidPropertyValue);
        size_cells(v, Cols());  // before the change is told, so a view reads whole rows
    });
    Cols.on_check([this](int32_t& v) {
        if (v < FixedCols()) raise(platform::basic::err::InvalidPropertyValue);
        size_cells(Rows(), v);
    });
    // Together with the checks on Rows and Cols this keeps 0 <= fixed <= total, whichever of the
    // two is changed.
    FixedRows.on_check([this](int32_t& v) {
        if (v < 0 || v > Rows()) raise(platform::basic::err::InvalidPropertyValue);
    });
    FixedCols.on_check([this](int32_t& v) {
        if (v < 0 || v > Cols()) raise(platform::basic::err::InvalidPropertyValue);
    });
    Row.on_check([this](int32_t& v) { check_row(v); });
    Col.on_check([this](int32_t& v) { check_col(v); });
    Rows.on_after([this] { reshape(); });
    Cols.on_after([this] { reshape(); });
    FormatString.on_after([this] { apply_format_string(); });
    // The starting counts were set before the hooks existed, so the 2 by 2 cells are made here.
    reshape();
}

void FlexGrid::check_row(int32_t row) const {
    if (row < 0 || row >= Rows()) raise(err::InvalidRowValue, "Invalid Row value");
}

void FlexGrid::check_col(int32_t col) const {
    if (col < 0 || col >= Cols()) raise(err::InvalidColValue, "Invalid Col value");
}

// Cells that stay inside keep their text. New cells are empty, and new columns get -1 (the default
// width) and General alignment.
void FlexGrid::size_cells(int32_t rows, int32_t cols) {
    cells_.resize(std::size_t(rows));
    for (auto& r : cells_) r.resize(std::size_t(cols));
    widths_.resize(std::size_t(cols), -1.0f);
    aligns_.resize(std::size_t(cols), flexalign::General);
}

void FlexGrid::reshape() {
    size_cells(Rows(), Cols());
    // Shrinking from 5 rows to 3 with Row at 4 moves Row to 2. The max keeps the upper bound from
    // falling below 0 in a grid with no rows, since std::clamp needs its bounds in order.
    Row.store(std::clamp(Row(), 0, std::max(0, Rows() - 1)));
    Col.store(std::clamp(Col(), 0, std::max(0, Cols() - 1)));
    property_changed("Cells");
}

const std::string& FlexGrid::TextMatrix(int32_t row, int32_t col) const {
    check_row(row);
    check_col(col);
    return cells_[std::size_t(row)][std::size_t(col)];
}

void FlexGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
    check_row(row);
    check_col(col);
    cells_[std::size_t(row)][std::size_t(col)] = text;
    property_changed("Cells");
}

float FlexGrid::ColWidth(int32_t col) const {
    check_col(col);
    const float w = widths_[std::size_t(col)];
    return w < 0 ? kDefaultColWidth : w;
}

void FlexGrid::SetColWidth(int32_t col, float twips) {
    check_col(col);
    // -1 is the one negative width accepted; ColWidth then reads it back as 960.
    if (twips < 0 && twips != -1.0f) raise(platform::basic::err::InvalidPropertyValue);
    widths_[std::size_t(col)] = twips;
    property_changed("ColWidth");
}

int16_t FlexGrid::ColAlignment(int32_t col) const {
    check_col(col);
    return aligns_[std::size_t(col)];
}

void FlexGrid::SetColAlignment(int32_t col, int16_t alignment) {
    check_col(col);
    if (alignment < 0 || alignment > 9) raise(platform::basic::err::InvalidPropertyValue);
    aligns_[std::size_t(col)] = alignment;
    property_changed("ColAlignment");
}

void FlexGrid::AddItem(const std::string& item, int32_t index) {
    // An index equal to Rows() is also valid and appends, so -1 is simply turned into it.
    if (index == -1) index = Rows();
    if (index < 0 || index > Rows()) raise(err::InvalidRowValue, "Invalid Row value");
    std::vector<std::string> row(static_cast<std::size_t>(Cols()));
    const auto parts = split(item, '\t');
    // Parts beyond the last column are dropped and missing ones leave empty cells: in 3 columns
    // "a\tb" fills "a", "b", "".
    for (std::size_t c = 0; c < parts.size() && c < row.size(); ++c) row[c] = parts[c];
    cells_.insert(cells_.begin() + index, std::move(row));
    Rows.store(Rows() + 1);
    property_changed("Rows");
    property_changed("Cells");
}

void FlexGrid::RemoveItem(int32_t index) {
    if (index < FixedRows() || index >= Rows()) raise(err::InvalidRowValue, "Invalid Row value");
    // With 1 fixed row and 2 rows in all, 2 - 1 = 1 and the removal is refused. The index is
    // tested first, so a fixed row gives 30009 even then.
    if (Rows() - FixedRows() <= 1) raise(err::CannotRemoveLastNonFixedRow, "Cannot remove last non-fixed row");
    cells_.erase(cells_.begin() + index);
    Rows.store(Rows() - 1);
    // Removing a row from 4 while Row is 3 leaves 3 rows, so Row becomes 2.
    Row.store(std::min(Row(), Rows() - 1));
    property_changed("Rows");
    property_changed("Cells");
}

void FlexGrid::Clear() {
    for (auto& r : cells_)
        for (auto& c : r) c.clear();
    property_changed("Cells");
}

void FlexGrid::apply_format_string() {
    const std::string& fs = FormatString();
    const auto semi = fs.find(';');
    // Without a ";" semi is npos, and substr then takes the whole string as column headings.
    const std::string col_part = fs.substr(0, semi);
    const std::string row_part = semi == std::string::npos ? std::string() : fs.substr(semi + 1);
    if (!col_part.empty()) {
        auto heads = split(col_part, '|');
        // Must come before the loop: it sizes cells_, widths_ and aligns_ to at least one column
        // per heading, so indexing by c stays inside. The max keeps a short list of headings from
        // going below FixedCols, which would raise 380.
        Cols = std::max<int32_t>(int32_t(heads.size()), FixedCols());
        for (std::size_t c = 0; c < heads.size(); ++c) {
            std::string text = heads[c];
            int16_t align = flexalign::General;
            // "<Name|>Size" gives a left column "Name" and a right column "Size"; the mark is
            // taken off before the text is measured and stored.
            if (!text.empty() && (text[0] == '<' || text[0] == '^' || text[0] == '>')) {
                align = text[0] == '<' ? flexalign::Left : text[0] == '^' ? flexalign::Center : flexalign::Right;
                text.erase(0, 1);
            }
            aligns_[c] = align;
            // Wide enough for the heading, with a little room either side.
            widths_[c] = measure_text(font(), text).width + 8 * kTwipsPerPixel;
            if (Rows() > 0) cells_[0][c] = text;
        }
    }
    if (!row_part.empty()) {
        auto heads = split(row_part, '|');
        // Row headings start at row 0 and go in after the column headings, so the first one takes
        // the corner cell: "a|b;x|y" ends with "x", "b" in row 0 and "y" below.
        Rows = std::max<int32_t>(int32_t(heads.size()), FixedRows());
        for (std::size_t r = 0; r < heads.size(); ++r)
            if (Cols() > 0) cells_[r][0] = heads[r];
    }
    property_changed("Cells");
    property_changed("ColWidth");
}

void FlexGrid::user_click_cell(int32_t row, int32_t col) {
    if (!accepts_input()) return;
    // The cell is made current before Click, so a handler reads the clicked cell from Row and Col.
    // A position outside the grid raises inside the guard: it is reported, and Click does not
    // come.
    run_guarded(where("Click"), [&] {
        Row = row;
        Col = col;
        Click();
    });
}

void FlexGrid::user_dbl_click_cell(int32_t row, int32_t col) {
    if (!accepts_input()) return;
    run_guarded(where("DblClick"), [&] {
        Row = row;
        Col = col;
        DblClick();
    });
}

}  // namespace platform::ui
