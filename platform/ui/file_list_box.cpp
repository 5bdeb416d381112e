/*
 * Lists the regular files of one directory whose names match a set of patterns, with at most one
 * selected. A change of Path or Pattern leads to Refresh, which rereads the directory, filters and
 * sorts the names, and looks for the selected name in the new list. User input assigns ListIndex
 * just as program code does, so both meet the same range check and the same Click.
 */
#include "platform/ui/file_list_box.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
using platform::basic::raise;
namespace fs = std::filesystem;

// std::tolower needs an unsigned char value or EOF, so a negative char, such as a byte of a
// non-ASCII name, is cast first.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool wild(const char* n, const char* p) {
    // Iterative match of * and ? with backtracking to the last star.
    const char* star = nullptr;
    // Where the name is retried after a mismatch; each retry lets the last star take one more
    // character. For "aab" against "*b" the star takes nothing, then "a", then "aa", and b matches
    // at the end.
    const char* resume = nullptr;
    while (*n) {
        if (*p == '?' || (*p && *p != '*' && lower(*p) == lower(*n))) {
            ++n;
            ++p;
        } else if (*p == '*') {
            star = p++;
            resume = n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

std::vector<std::string> split_patterns(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    // The added semicolon closes the last pattern: "*.txt; *.log" gives "*.txt" and "*.log".
    // Entries left empty after trimming are dropped.
    for (char c : s + ";") {
        if (c == ';') {
            while (!cur.empty() && cur.back() == ' ') cur.pop_back();
            while (!cur.empty() && cur.front() == ' ') cur.erase(0, 1);
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}
}  // namespace

bool FileListBox::matches(const std::string& name, const std::string& pattern) {
    // "*.*" means every file, also those without a dot, as on the system.
    if (pattern == "*.*" || pattern == "*") return true;
    return wild(name.c_str(), pattern.c_str());
}

FileListBox::FileListBox(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Path(*this, "Path", fs::current_path().string()),
      Pattern(*this, "Pattern", std::string("*.*")),
      ListIndex(*this, "ListIndex", -1) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
    Width = 2400.0f;
    Height = 1800.0f;
    Path.on_check([](std::string& v) {
        std::error_code ec;
        // With an error_code, a path that cannot be examined counts as no directory and ends in
        // the same error.
        if (v.empty() || !fs::is_directory(v, ec)) raise(platform::basic::err::PathNotFound, "Path not found");
    });
    Path.on_after([this] { Refresh(); });
    Pattern.on_after([this] { Refresh(); });
    ListIndex.on_check([this](int32_t& v) {
        if (v < -1 || v >= ListCount()) raise(platform::basic::err::InvalidPropertyValue);
    });
    ListIndex.on_after([this] { Click(); });
    // The starting Path and Pattern were set before their handlers were attached, so the first
    // fill is made here.
    Refresh();
}

const std::string& FileListBox::List(int32_t index) const {
    if (index < 0 || index >= ListCount()) raise(platform::basic::err::SubscriptOutOfRange);
    return files_[std::size_t(index)];
}

std::string FileListBox::FileName() const { return ListIndex() < 0 ? std::string() : files_[std::size_t(ListIndex())]; }

void FileListBox::Refresh() {
    // The name is taken while ListIndex still refers to the old files_.
    const std::string selected = FileName();
    std::vector<std::string> found;
    std::error_code ec;
    fs::directory_iterator it(Path(), ec);
    // The directory may have vanished since Path was checked. Raising here leaves the old list and
    // selection as they were.
    if (ec) raise(platform::basic::err::PathNotFound, "Path not found");
    const auto patterns = split_patterns(Pattern());
    for (const auto& entry : it) {
        std::error_code fec;
        if (!entry.is_regular_file(fec)) continue;
        const std::string name = entry.path().filename().string();
        // Names that begin with a dot are left out whatever the pattern, even "*.*".
        if (name.empty() || name[0] == '.') continue;
        if (std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return matches(name, p); }))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return lower(x) < lower(y); });
    });
    files_ = std::move(found);
    auto at = std::find(files_.begin(), files_.end(), selected);
    // The selected file may now stand at another index; if it is gone, or none was selected, the
    // result is -1.
    ListIndex.store(selected.empty() || at == files_.end() ? -1 : int32_t(at - files_.begin()));
    property_changed("List");
}

void FileListBox::user_select(int32_t index) {
    if (!accepts_input()) return;
    // The index is not tested here: ListIndex's own check refuses a bad one, inside the guard.
    run_guarded(where("Click"), [&] { ListIndex = index; });
}

void FileListBox::user_dbl_click_item(int32_t index) {
    if (!accepts_input() || index < 0 || index >= ListCount()) return;
    run_guarded(where("DblClick"), [&] {
        // Assigned only on a difference, so a double click on the selected item does not raise
        // Click again.
        if (ListIndex() != index) ListIndex = index;
        DblClick();
    });
}

}  // namespace platform::ui
