/*
 * Runs file and colour dialogs by handing the control's properties to a service installed for the
 * whole process and writing the answer back. A missing service, an empty answer and a user's
 * Cancel all end in cancelled(), which either raises or returns. The properties are written only
 * after a choice, so every other path leaves them alone.
 */
#include "platform/ui/common_dialog.h"

#include <atomic>

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
// The pointer is not owned here: whoever installs a service must keep it alive while dialogs can
// use it.
std::atomic<CommonDialogService*> service{nullptr};

std::string base_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void set_common_dialog_service(CommonDialogService* s) { service.store(s); }
CommonDialogService* common_dialog_service() { return service.load(); }

CommonDialog::CommonDialog(std::string name, int16_t index)
    : Control(std::move(name), index),
      FileName(*this, "FileName", std::string()),
      FileTitle(*this, "FileTitle", std::string()),
      Filter(*this, "Filter", std::string()),
      FilterIndex(*this, "FilterIndex", 1),
      DefaultExt(*this, "DefaultExt", std::string()),
      DialogTitle(*this, "DialogTitle", std::string()),
      InitDir(*this, "InitDir", std::string()),
      Flags(*this, "Flags", 0),
      CancelError(*this, "CancelError", false),
      Color(*this, "Color", 0) {}

void CommonDialog::cancelled() {
    // Returns normally when CancelError is false, so callers must still leave by themselves.
    if (CancelError()) platform::basic::raise(err::CancelPressed, "Cancel was selected.");
}

void CommonDialog::show_file(bool save) {
    // Both results are reset first, so they describe this call even when there is no service.
    closed_by_window_ = false;
    refusal_shown_.clear();
    CommonDialogService* s = service.load();
    if (!s) {
        // No screen to ask on: the same as Cancel.
        cancelled();
        return;
    }
    FileRequest r;
    r.save = save;
    r.title = DialogTitle();
    r.filter = Filter();
    r.filter_index = FilterIndex();
    r.file_name = FileName();
    r.init_dir = InitDir();
    r.default_ext = DefaultExt();
    r.flags = Flags();
    std::optional<std::string> chosen = s->choose_file(r);
    refusal_shown_ = s->file_dialog_refusal();
    if (!chosen || chosen->empty()) {
        // Must be read before cancelled(), which may raise and skip the rest.
        closed_by_window_ = s->file_dialog_closed_by_window();
        cancelled();
        return;
    }
    // Only the last path part is searched for a dot: with DefaultExt "wav", "my.dir/take" becomes
    // "my.dir/take.wav", while "take.txt" stays.
    std::string path = *chosen;
    // A name typed without an extension gets the default one.
    if (!DefaultExt().empty() && base_name(path).find('.') == std::string::npos) path += "." + DefaultExt();
    FileName = path;
    FileTitle = base_name(path);
}

void CommonDialog::ShowSave() { show_file(true); }
void CommonDialog::ShowOpen() { show_file(false); }

void CommonDialog::ShowColor() {
    CommonDialogService* s = service.load();
    std::optional<Colour> chosen = s ? s->choose_colour(Color(), Flags()) : std::nullopt;
    if (!chosen) {
        cancelled();
        return;
    }
    Color = *chosen;
}

}  // namespace platform::ui
