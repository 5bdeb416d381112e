// View of a movie: paints the model's present frames on its stage colour, anew at every
// frame.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/movie.h"

namespace platform::qt {

class MovieView : public ControlView {
public:
    MovieView(platform::ui::Movie& model, QWidget* parent);

protected:
    void changed(const std::string& name) override;
    void apply() override;
};

}  // namespace platform::qt
