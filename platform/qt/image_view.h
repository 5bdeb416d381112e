// View of an image control: the picture file at its own size, or stretched to the box.
#pragma once

#include <QPixmap>

#include "platform/qt/control_view.h"
#include "platform/ui/image.h"

namespace platform::qt {

class ImageView : public ControlView {
public:
    ImageView(platform::ui::Image& model, QWidget* parent);
    bool lightweight() const override { return true; }
    void paint(QPainter& p);

protected:
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::Image& image_;
    QPixmap pixmap_;
};

}  // namespace platform::qt
