// View of a label: a QLabel, transparent unless BackStyle is opaque; greyed text when disabled.
// Its caption wraps between words; one that still does not fit its box is drawn smaller.
#pragma once

#include <QFont>

#include "platform/qt/control_view.h"
#include "platform/ui/label.h"

class QLabel;

namespace platform::qt {

// The font a label draws its caption in: its own, or the largest smaller one in which the
// wrapped caption fits inside its frame (never below 6 pixels).
QFont fitted_label_font(const QLabel& label);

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
