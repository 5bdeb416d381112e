// View of a label: a QLabel, transparent unless BackStyle is opaque; greyed text when disabled.
// Its caption wraps between words; one that still does not fit its box is drawn smaller.
#pragma once

#include <QFont>
#include <QString>

#include "platform/qt/control_view.h"
#include "platform/ui/label.h"

class QLabel;

namespace platform::qt {

// A caption's lines as a label breaks them between words in a width: the widest line and
// how many there are.
struct WrappedLines {
    qreal widest = 0;
    int count = 0;
};
WrappedLines wrapped_lines(const QString& text, const QFont& font, Qt::LayoutDirection direction, qreal width);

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
