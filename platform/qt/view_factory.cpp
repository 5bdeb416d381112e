/*
 * Maps a control's kind string to a function that builds its view, and falls back on the model's
 * C++ type when the kind has no entry. register_view and make_view share one table, so a maker
 * registered under a kind already there replaces the old one for views made from then on; views
 * made earlier stay as they are. The table has no lock of its own.
 */
#include "platform/qt/view_factory.h"

#include <map>

#include "platform/qt/check_box_view.h"
#include "platform/qt/combo_box_view.h"
#include "platform/qt/command_button_view.h"
#include "platform/qt/frame_view.h"
#include "platform/qt/h_scroll_bar_view.h"
#include "platform/qt/image_view.h"
#include "platform/qt/label_view.h"
#include "platform/qt/line_view.h"
#include "platform/qt/list_box_view.h"
#include "platform/qt/option_button_view.h"
#include "platform/qt/picture_box_view.h"
#include "platform/qt/shape_view.h"
#include "platform/qt/text_box_view.h"
#include "platform/qt/user_control_view.h"
#include "platform/qt/v_scroll_bar_view.h"

namespace platform::qt {

namespace ui = platform::ui;

namespace {

// The table is filled on the first call, so a registration made during static initialization still
// finds it built.
std::map<std::string, ViewMaker>& makers() {
    static std::map<std::string, ViewMaker> m = {
        {"Label", view_maker<LabelView, ui::Label>()},
        {"CommandButton", view_maker<CommandButtonView, ui::CommandButton>()},
        {"CheckBox", view_maker<CheckBoxView, ui::CheckBox>()},
        {"OptionButton", view_maker<OptionButtonView, ui::OptionButton>()},
        {"TextBox", view_maker<TextBoxView, ui::TextBox>()},
        {"ListBox", view_maker<ListBoxView, ui::ListBox>()},
        {"ComboBox", view_maker<ComboBoxView, ui::ComboBox>()},
        {"Frame", view_maker<FrameView, ui::Frame>()},
        {"PictureBox", view_maker<PictureBoxView, ui::PictureBox>()},
        {"Shape", view_maker<ShapeView, ui::Shape>()},
        {"Image", view_maker<ImageView, ui::Image>()},
        {"Line", view_maker<LineView, ui::Line>()},
        {"HScrollBar", view_maker<HScrollBarView, ui::HScrollBar>()},
        {"VScrollBar", view_maker<VScrollBarView, ui::VScrollBar>()},
    };
    return m;
}

}  // namespace

void register_view(const std::string& kind, ViewMaker m) { makers()[kind] = std::move(m); }

ControlView* make_view(ui::Control& model, QWidget* parent) {
    auto it = makers().find(model.kind());
    // A maker from view_maker casts the model with static_cast, unchecked, so a kind must be
    // registered with the class its controls really have.
    if (it != makers().end()) return it->second(model, parent);
    // A picture box of a kind of its own still draws as one; any other visible control
    // shows its back colour, its drawing and its parts.
    if (auto* pic = dynamic_cast<ui::PictureBox*>(&model)) return new PictureBoxView(*pic, parent);
    if (auto* v = dynamic_cast<ui::VisualControl*>(&model)) return new UserControlView(*v, parent);
    return nullptr;
}

}  // namespace platform::qt
