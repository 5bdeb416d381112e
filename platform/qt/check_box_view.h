// View of a check box: a QCheckBox whose state always mirrors the model's Value; in the
// graphical Style it is drawn as a button that stays down while checked. A standard one
// draws its caption on one line beside its box, in a smaller font where the caption would
// not fit in its own font.
#pragma once

#include <QFont>

#include "platform/qt/control_view.h"
#include "platform/ui/check_box.h"

class QCheckBox;

namespace platform::qt {

// The font a standard check box draws its caption in: its own, or the largest smaller one
// in which the caption fits beside the box (never below 6 pixels).
QFont fitted_caption_font(const QCheckBox& box);

class CheckBoxView : public ControlView {
public:
    CheckBoxView(platform::ui::CheckBox& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool own_click() const override { return true; }

private:
    platform::ui::CheckBox& box_;
    QCheckBox* q_;
};

}  // namespace platform::qt
