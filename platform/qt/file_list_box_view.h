// View of a file list box: a QListWidget of the model's file names.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/file_list_box.h"

class QListWidget;

namespace platform::qt {

class FileListBoxView : public ControlView {
public:
    FileListBoxView(platform::ui::FileListBox& model, QWidget* parent);
    QListWidget* list() const { return q_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    bool own_dbl_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    void apply_selection();
    platform::ui::FileListBox& files_;
    QListWidget* q_;
};

}  // namespace platform::qt
