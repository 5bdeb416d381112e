// Common dialog control: Save As, Open and colour choice over an installable service.
// Cancel raises 32755 when CancelError is set and otherwise leaves FileName or Color
// as they were. A file dialog's window closed by the window manager (its title bar's close,
// a desktop's log-out) is such a Cancel too, and ClosedByWindow() then tells it apart from
// the user's Cancel button or Escape.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/colour.h"
#include "platform/ui/control.h"

namespace platform::ui {

namespace cdl {
constexpr int32_t ReadOnly = 0x1;
constexpr int32_t OverwritePrompt = 0x2;
constexpr int32_t HideReadOnly = 0x4;
constexpr int32_t PathMustExist = 0x800;
constexpr int32_t FileMustExist = 0x1000;
constexpr int32_t RGBInit = 0x1;  // colour dialog: start at Color
}  // namespace cdl

struct FileRequest {
    bool save = true;
    std::string title;
    std::string filter;  // "Wave files (*.wav)|*.wav|All files|*.*"
    int16_t filter_index = 1;
    std::string file_name;  // offered name
    std::string init_dir;
    std::string default_ext;
    int32_t flags = 0;
};

class CommonDialogService {
public:
    virtual ~CommonDialogService() = default;
    // The chosen path, or nothing for Cancel.
    virtual std::optional<std::string> choose_file(const FileRequest& request) = 0;
    // After choose_file gave nothing: whether the window manager closed the dialog's window
    // rather than the user cancelling it. A dialog that cannot tell says no.
    virtual bool file_dialog_closed_by_window() const { return false; }
    // After choose_file: the last reason the dialog showed for a name it would not take (a
    // name too long for its folder), "" for none.
    virtual std::string file_dialog_refusal() const { return {}; }
    virtual std::optional<Colour> choose_colour(Colour initial, int32_t flags) = 0;
};

void set_common_dialog_service(CommonDialogService* service);
CommonDialogService* common_dialog_service();

class CommonDialog : public Control {
public:
    explicit CommonDialog(std::string name = "CommonDialog1", int16_t index = kNoIndex);
    const char* kind() const override { return "CommonDialog"; }

    Prop<std::string> FileName;
    Prop<std::string> FileTitle;  // the chosen file's name without its folder
    Prop<std::string> Filter;
    Prop<int16_t> FilterIndex;
    Prop<std::string> DefaultExt;
    Prop<std::string> DialogTitle;
    Prop<std::string> InitDir;
    Prop<int32_t> Flags;
    Prop<bool> CancelError;
    Prop<Colour> Color;

    void ShowSave();
    void ShowOpen();
    void ShowColor();
    // The last ShowSave or ShowOpen was cancelled by its window's close, not by the user.
    bool ClosedByWindow() const { return closed_by_window_; }
    // What the last ShowSave or ShowOpen told the user of a name it would not take; "".
    const std::string& RefusalShown() const { return refusal_shown_; }

private:
    void show_file(bool save);
    void cancelled();

    bool closed_by_window_ = false;
    std::string refusal_shown_;
};

}  // namespace platform::ui
