// Save, open and colour dialogs as Qt's file and colour dialogs.
#pragma once

#include <string>

#include "platform/ui/common_dialog.h"

class QString;

namespace platform::qt {

class QtCommonDialog : public platform::ui::CommonDialogService {
public:
    std::optional<std::string> choose_file(const platform::ui::FileRequest& request) override;
    bool file_dialog_closed_by_window() const override { return closed_by_window_; }
    std::string file_dialog_refusal() const override { return refusal_; }
    std::optional<platform::ui::Colour> choose_colour(platform::ui::Colour initial, int32_t flags) override;

    // "Wave (*.wav)|*.wav|All|*.*" as Qt writes it: "Wave (*.wav) (*.wav);;All (*.*)".
    static QString qt_filter(const std::string& filter);

private:
    bool closed_by_window_ = false;
    std::string refusal_;
};

}  // namespace platform::qt
