// nControl: one control of the mixer device as a strip on the expert mixer's "Controls"
// page: its short name on a background that tells the destination, the value as a
// percentage, a slider over the raw range, an info line, and for a list control a grid of
// its items that a double-click switches. It keeps the values it first read, on every
// channel or item, and ConSTOP writes them back. Peak meters are read again every second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/variant.h"
#include "platform/component/component.h"
#include "platform/component/property.h"
#include "platform/mixer/mixer_types.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/label.h"
#include "platform/ui/line.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/slider.h"
#include "platform/ui/timer.h"

namespace mixer {

using platform::basic::Variant;

class nControl : public platform::ui::VisualControl, public platform::component::Component {
public:
    static constexpr float kWidth = 9825;
    static constexpr float kHeight = 420;

    explicit nControl(std::string name = "nControl1", int16_t index = platform::ui::kNoIndex);
    ~nControl() override;
    const char* kind() const override { return "UserControl"; }

    platform::ui::Label& Label1;              // short name, background by destination
    platform::ui::ProgressBar& ProgressBar1;  // value in percent
    platform::ui::Slider& Slider1;            // raw value
    platform::ui::Label& Label2;              // info line
    platform::ui::FlexGrid& Grid1;            // list controls: names over values
    platform::ui::Line& Line1;
    platform::ui::Timer& Timer1;              // peak-meter refresh

    // Read-only while the program runs (393); CtrlParentLine never settable (382/393).
    platform::component::Property<int32_t> LineId;
    platform::component::Property<int32_t> CtrlId;
    platform::component::Property<std::string> CtrlType;
    platform::component::Property<std::string> CtrlName;
    platform::component::Property<int32_t> MultiItems;
    platform::component::Property<int32_t> CtrlParentLine;

    // Writes back what the first read found (nothing when nothing was read), stops the
    // refresh and refuses every later write.
    Variant ConSTOP();
    // Empty when the control opened, else the mixer's result code. P1 is the destination
    // index as text; P0, P2 and P3 are taken and not used.
    Variant OpenControl(int32_t& HMixer1, int32_t& dwControlID, std::string& P0, std::string& P1, std::string& P2,
                        std::string& P3);
    // Item < 0: the value as a percentage of the range; else the item's raw value.
    int32_t GetValue(int32_t& Item);
    // Item < 0 (or a plain control): value percent of the range; else item Item takes value
    // (a MUX selects it alone). The mixer's result for a plain control, else Item.
    int32_t SetValue(int32_t& value, int32_t& Item);
    void GetLineNames(std::vector<std::string>& Names) const;
    // Sends each item's grid value in a call of its own; nothing calls it.
    Variant WriteListValuesEach();

    // From the start of the mixer's close no write reaches the card any more.
    void refuse_writes() { writes_refused_ = true; }

    void InitProperties() override;
    void ReadProperties(const platform::component::PropertyBag& bag) override;
    void WriteProperties(platform::component::PropertyBag& bag) const override;

    // Inner state for tests.
    int32_t channel_count() const { return ChannelCount; }
    bool orig_saved() const { return OrigSaved; }
    const std::vector<int32_t>& orig_values() const { return OrigValues; }
    const platform::mixer::MixerControl& mix_ctrl() const { return MixCtrl; }
    platform::mixer::MixerHandle mixer_handle() const { return MixerHandle; }

private:
    bool is_list() const { return MixCtrl.cMultipleItems > 0; }
    Variant ReadValue();
    Variant WriteValue();
    void ReadListItems();
    void WriteListValues();
    // The value read into the face; the first time also the originals.
    void show_value(int32_t v);
    void keep_originals(const std::vector<int32_t>& read);
    platform::mixer::MixerResult send_plain(const std::vector<int32_t>& per_channel);
    void send_list(const std::vector<int32_t>& items);
    std::vector<int32_t> grid_values() const;
    void Grid1_DblClick();

    platform::mixer::MixerHandle MixerHandle = 0;
    platform::mixer::MixerControl MixCtrl;
    std::vector<std::string> ItemNames;
    std::vector<int32_t> ItemValues;
    std::vector<int32_t> OrigValues;  // per channel of a plain control, per item of a list
    bool OrigSaved = false;
    int32_t ChannelCount = 0;
    uint32_t line_channels_ = 1;
    bool writes_refused_ = false;
};

}  // namespace mixer
