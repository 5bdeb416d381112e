// Common dialogs for tests: records each request and answers from a script; with no
// answer left a dialog is cancelled by the user.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/common_dialog.h"

namespace platform::ui {

class FakeCommonDialog : public CommonDialogService {
public:
    FakeCommonDialog();  // installs itself
    ~FakeCommonDialog() override;

    std::optional<std::string> choose_file(const FileRequest& request) override;
    std::optional<Colour> choose_colour(Colour initial, int32_t flags) override;
    bool file_dialog_closed_by_window() const override { return closed_by_window_; }
    std::string file_dialog_refusal() const override { return refusal_; }

    void answer_file(std::string path) { files_.push_back(FileAnswer{std::move(path), false, {}}); }
    void cancel_file() { files_.push_back(FileAnswer{}); }
    // The window manager closes the file dialog's window (its title bar's close, a log-out).
    void close_file_window() { files_.push_back(FileAnswer{std::nullopt, true, {}}); }
    // The user types a name the dialog will not take, is shown why, and cancels.
    void cancel_file_after_refusal(std::string why) { files_.push_back(FileAnswer{std::nullopt, false, std::move(why)}); }
    void answer_colour(Colour c) { colours_.push_back(c); }
    void cancel_colour() { colours_.push_back(std::nullopt); }
    // Runs inside every dialog before it answers.
    void while_open(std::function<void()> hook) { hook_ = std::move(hook); }

    const std::vector<FileRequest>& file_requests() const { return file_requests_; }
    const std::vector<Colour>& colour_requests() const { return colour_requests_; }

private:
    struct FileAnswer {
        std::optional<std::string> path;  // nothing: cancelled
        bool closed_by_window = false;
        std::string refusal;
    };
    std::deque<FileAnswer> files_;
    bool closed_by_window_ = false;
    std::string refusal_;
    std::deque<std::optional<Colour>> colours_;
    std::vector<FileRequest> file_requests_;
    std::vector<Colour> colour_requests_;
    std::function<void()> hook_;
};

}  // namespace platform::ui
