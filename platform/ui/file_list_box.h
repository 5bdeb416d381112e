// File list box: the files of a folder (Path) that match Pattern ("*.ISL"; several patterns
// with ";"), matched without regard to case, sorted by name without regard to case. Hidden
// files and folders are not listed. Selecting an item (ListIndex), by code or by the user,
// raises Click; a double-click raises DblClick. A folder that cannot be read raises 76.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

class FileListBox : public VisualControl {
public:
    explicit FileListBox(std::string name = "File1", int16_t index = kNoIndex);
    const char* kind() const override { return "FileListBox"; }

    Prop<std::string> Path;     // the current folder when made
    Prop<std::string> Pattern;  // "*.*"
    Prop<int32_t> ListIndex;    // -1 none

    int32_t ListCount() const { return int32_t(files_.size()); }
    // The file name at index (9 outside).
    const std::string& List(int32_t index) const;
    // The selected file's name, "" with none.
    std::string FileName() const;
    // Reads the folder again; the selection follows its file when it is still there.
    void Refresh();

    void user_select(int32_t index);
    void user_dbl_click_item(int32_t index);

    static bool matches(const std::string& name, const std::string& pattern);

private:
    std::vector<std::string> files_;
};

}  // namespace platform::ui
