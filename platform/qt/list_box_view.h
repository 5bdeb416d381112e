// View of a list box: a QListWidget filled from the model's items.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/list_box.h"

class QListWidget;

namespace platform::qt {

class ListBoxView : public ControlView {
public:
    ListBoxView(platform::ui::ListBox& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool own_click() const override { return true; }
    bool own_dbl_click() const override { return true; }

private:
    void apply_items();
    void apply_selection();
    platform::ui::ListBox& list_;
    QListWidget* q_;
};

}  // namespace platform::qt
