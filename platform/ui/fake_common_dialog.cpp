/*
 * Answers each dialog from a queue of scripted results, after recording the request and running
 * the hook, so a hook can still queue the answer for the dialog it runs in.
 */
#include "platform/ui/fake_common_dialog.h"

namespace platform::ui {

FakeCommonDialog::FakeCommonDialog() { set_common_dialog_service(this); }

FakeCommonDialog::~FakeCommonDialog() {
    if (common_dialog_service() == this) set_common_dialog_service(nullptr);
}

std::optional<std::string> FakeCommonDialog::choose_file(const FileRequest& request) {
    file_requests_.push_back(request);
    if (hook_) hook_();
    // Reset after the hook, so that a dialog with no answer left does not report an earlier
    // dialog's close or refusal.
    closed_by_window_ = false;
    refusal_.clear();
    if (files_.empty()) return std::nullopt;
    const FileAnswer a = files_.front();
    files_.pop_front();
    closed_by_window_ = a.closed_by_window;
    refusal_ = a.refusal;
    return a.path;
}

std::optional<Colour> FakeCommonDialog::choose_colour(Colour initial, int32_t) {
    colour_requests_.push_back(initial);
    if (hook_) hook_();
    if (colours_.empty()) return std::nullopt;
    auto a = colours_.front();
    colours_.pop_front();
    return a;
}

}  // namespace platform::ui
