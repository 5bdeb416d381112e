// View of a label: a QLabel, transparent unless BackStyle is opaque; greyed text when disabled.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/label.h"

class QLabel;

namespace platform::qt {

class LabelView : public ControlView {
public:
    LabelView(platform::ui::Label& model, QWidget* parent);
    bool lightweight() const override { return true; }

protected:
    void changed(const std::string& name) override;
    void apply() override;

private:
    void apply_disabled_text();

    platform::ui::Label& label_;
    QLabel* q_;
};

}  // namespace platform::qt
