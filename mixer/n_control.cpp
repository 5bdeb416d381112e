/*
 * Shows one mixer control as a row of widgets and carries its values between them and the platform
 * mixer calls. OpenControl comes first: it fetches the control's description into MixCtrl, whose
 * range, type and item count steer the other methods. A plain control works through the slider and
 * meter, a list through row 1 of the grid. The first successful read keeps the original values,
 * and writes are followed by a read so the widgets show what the device holds. ConSTOP sends the
 * originals back, after which the write methods refuse.
 */
#include "mixer/n_control.h"

#include <algorithm>
#include <cmath>

#include "mixer/ctrl_type_name.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/component/property_bag.h"
#include "platform/mixer/mixer_device.h"
#include "platform/ui/handler_guard.h"

namespace mixer {

namespace pm = platform::mixer;
using platform::basic::clng;
using platform::basic::general_number;
using platform::component::Access;
using platform::ui::RGB;

namespace {

constexpr size_t kShortNameBytes = 16;
constexpr size_t kItemNameBytes = 64;

std::string dec(int64_t v) { return std::to_string(v); }

}  // namespace

nControl::nControl(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Label1(add<platform::ui::Label>("Label1")),
      ProgressBar1(add<platform::ui::ProgressBar>("ProgressBar1")),
      Slider1(add<platform::ui::Slider>("Slider1")),
      Label2(add<platform::ui::Label>("Label2")),
      Grid1(add<platform::ui::FlexGrid>("Grid1")),
      Line1(add<platform::ui::Line>("Line1")),
      Timer1(add<platform::ui::Timer>("Timer1")),
      LineId(*this, "LineId", 0, Access::DesignTimeOnly),
      CtrlId(*this, "CtrlId", 0, Access::DesignTimeOnly),
      CtrlType(*this, "CtrlType", "", Access::DesignTimeOnly),
      CtrlName(*this, "CtrlName", "", Access::DesignTimeOnly),
      MultiItems(*this, "MultiItems", 0, Access::DesignTimeOnly),
      CtrlParentLine(*this, "CtrlParentLine", 0, Access::ReadOnly) {
    Width = kWidth;
    Height = kHeight;
    Label1.Move(30, 60, 1635, 315);
    Label1.Caption = "";
    Label1.FontName = "Arial";
    Label1.FontSize = 9.75f;
    Label1.FontBold = true;
    Label1.BackStyle = platform::ui::backstyle::Opaque;
    ProgressBar1.Move(1620, 60, 1725, 285);
    ProgressBar1.Min = 0;
    ProgressBar1.Max = 100;
    Slider1.Move(3390, 60, 1515, 315);
    Label2.Move(5040, 60, 4755, 285);
    Label2.Caption = "";
    Grid1.Move(1620, -90, 3375, 825);
    Grid1.FixedCols = 0;
    // The grid stays hidden until ReadListItems has item names to put in it.
    Grid1.Visible = false;
    Line1.X1 = 0;
    Line1.Y1 = 690;
    Line1.X2 = 7740;
    Line1.Y2 = 690;
    // The timer stays off until OpenControl meets a peak meter, so no tick reads before a mixer
    // handle is set.
    Timer1.Enabled = false;
    Timer1.Interval = 100;

    Grid1.DblClick.connect([this] { Grid1_DblClick(); });
    Slider1.Click.connect([this] { WriteValue(); });
    Timer1.Tick.connect([this] { ReadValue(); });
}

nControl::~nControl() = default;

// Returns the mixer's code when the control can't be fetched, leaving MixCtrl and the widgets as
// they were. Otherwise the result is empty, even if the closing ReadValue fails.
Variant nControl::OpenControl(int32_t& HMixer1, int32_t& dwControlID, std::string& P0, std::string& P1,
                              std::string& P2, std::string& P3) {
    (void)P0;
    (void)P2;
    (void)P3;
    MixerHandle = static_cast<pm::MixerHandle>(HMixer1);
    const int32_t parent = clng(std::trunc(platform::basic::val(P1)));
    pm::LineControls q;
    q.dwLineID = static_cast<uint32_t>(parent);
    q.dwControlID = static_cast<uint32_t>(dwControlID);
    q.cControls = 1;
    const pm::MixerResult r = pm::mixer_get_line_controls(MixerHandle, q, pm::LineControlsBy::OneById);
    if (r != pm::mr::Ok) return Variant(r);
    MixCtrl = q.controls.front();
    {
        // The line's channel count, so the originals can be kept channel by channel.
        pm::MixerLine line;
        line.dwLineID = q.dwLineID;
        // A failed query and a reported count of zero both give one channel, so keep_originals
        // never asks for zero channels.
        line_channels_ = pm::mixer_get_line_info(MixerHandle, line, pm::LineInfoBy::LineId) == pm::mr::Ok
                             ? std::max<uint32_t>(1, line.cChannels)
                             : 1;
    }

    const std::string name = field_name(MixCtrl.szShortName, kShortNameBytes);
    std::string info;
    // A control with an empty short name skips the type, list and slider set-up, but still gets
    // its ids, its colour and a read.
    if (!name.empty()) {
        CtrlName.store(name);
        CtrlType.store(GetCtrlTypeName(MixCtrl.dwControlType));
        // A peak meter moves without anyone writing to it, so it is polled by the timer and has no
        // slider to drag.
        if (CtrlType.get() == "<PEAK-METER>") {
            Timer1.Enabled = true;
            Timer1.Interval = 1000;
            Slider1.Visible = false;
        }
        info = "<ID:" + dec(MixCtrl.dwControlID) + "> " + " " + CtrlType.get() + " Items:" +
               dec(MixCtrl.cMultipleItems) + " (Min:" + dec(MixCtrl.lMinimum) + "  Max:" + dec(MixCtrl.lMaximum) + ")";
        MultiItems.store(static_cast<int32_t>(MixCtrl.cMultipleItems));
        if (MultiItems.get() > 0) {
            // The size must be set before ReadListItems runs: that method keeps originals only for
            // indexes inside this vector, and marks them saved only when its size equals the item
            // count.
            OrigValues.assign(size_t(MultiItems.get()), 0);
            ReadListItems();
            Slider1.Visible = false;
            ProgressBar1.Visible = false;
        } else {
            OrigValues.assign(1, 0);
            // The slider spans the control's range exactly, so every value it can hold
            // (its full scale included) can be shown and written back.
            Slider1.Max = MixCtrl.lMaximum;
            Slider1.Min = MixCtrl.lMinimum;
        }
    }
    Label1.Caption = CtrlName.get();
    LineId.store(static_cast<int32_t>(q.dwLineID));
    CtrlId.store(static_cast<int32_t>(MixCtrl.dwControlID));
    CtrlParentLine.store(parent);
    // The colour follows the parent line's id; ids other than 0, 1 and 2 keep the label's existing
    // colour.
    switch (parent) {
    case 0: Label1.BackColor = RGB(120, 255, 120); break;
    case 1: Label1.BackColor = RGB(255, 120, 120); break;
    case 2: Label1.BackColor = RGB(120, 120, 255); break;
    default: break;
    }
    Label2.Caption = info;
    // This comes after the slider's range is set, because show_value ignores a value outside that
    // range. For a list it is a second ReadListItems: if the first failed with one channel, this
    // one tries with two.
    ReadValue();
    return {};
}

void nControl::show_value(int32_t v) {
    // The share of the maximum, as the meters show it; a zero maximum shows 0 and a meter
    // beyond its range shows full scale.
    double pct = 0;
    // The division is done in double and rounded down before the sign is dropped. With a maximum
    // of 32767, 16384 gives 50 but -16384 gives 51, since -50.002 rounds down to -51. A reading of
    // -32768 gives 101, which the cap below turns into 100.
    if (MixCtrl.lMaximum != 0) pct = std::abs(std::floor(double(v) / double(MixCtrl.lMaximum) * 100.0));
    ProgressBar1.Value = float(std::min(100.0, pct));
    // A value outside the slider's range leaves the slider at its earlier position.
    if (v >= Slider1.Min() && v <= Slider1.Max()) Slider1.Value = v;
}

// Only the first call has an effect, so later reads can't replace the originals with values
// written since. The vector passed in must not be empty, because its first entry is the fallback
// for each channel.
void nControl::keep_originals(const std::vector<int32_t>& read) {
    if (OrigSaved) return;
    std::vector<int32_t> per_channel = read;
    if (per_channel.size() < line_channels_) {
        // A read with one channel for all gives only the first: read each channel once.
        pm::ControlDetails d;
        d.dwControlID = MixCtrl.dwControlID;
        d.cChannels = line_channels_;
        if (pm::mixer_get_control_details(MixerHandle, d, pm::DetailsOf::Value) == pm::mr::Ok &&
            d.values.size() == line_channels_)
            per_channel = d.values;
        else
            per_channel.assign(line_channels_, read.front());
    }
    // The vector's length matters as well as its values: ConSTOP passes it to send_plain, which
    // takes the channel count from it.
    OrigValues = per_channel;
    OrigSaved = true;
}

// Returns 0 after a plain read, empty for a list, and otherwise the mixer's code. The loop makes
// at most two passes: a failure with one channel raises ChannelCount to 2 and tries again. The new
// count stays, so later reads and writes start from it.
Variant nControl::ReadValue() {
    if (ChannelCount == 0) ChannelCount = 1;
    for (;;) {
        if (is_list()) {
            ReadListItems();
            return {};
        }
        pm::ControlDetails d;
        d.dwControlID = MixCtrl.dwControlID;
        d.cChannels = static_cast<uint32_t>(ChannelCount);
        const pm::MixerResult r = pm::mixer_get_control_details(MixerHandle, d, pm::DetailsOf::Value);
        if (r == pm::mr::Ok && !d.values.empty()) {
            // The widgets show the first channel only; the whole reading goes to keep_originals.
            show_value(d.values.front());
            keep_originals(d.values);
            return Variant(int32_t{0});
        }
        if (r != pm::mr::Ok && ChannelCount == 1) {
            ChannelCount = 2;
            continue;
        }
        // A control that can't be read with either count loses its slider, and a later successful
        // read doesn't bring it back.
        Slider1.Visible = false;
        return Variant(r);
    }
}

// The channel count is the vector's length, so the caller decides it: WriteValue uses
// ChannelCount, ConSTOP the number of originals kept.
pm::MixerResult nControl::send_plain(const std::vector<int32_t>& per_channel) {
    pm::ControlDetails d;
    d.dwControlID = MixCtrl.dwControlID;
    d.cChannels = static_cast<uint32_t>(per_channel.size());
    d.values = per_channel;
    return pm::mixer_set_control_details(MixerHandle, d);
}

Variant nControl::WriteValue() {
    if (writes_refused_) return Variant(pm::mr::InvalidHandle);
    if (is_list()) {
        WriteListValues();
        return {};
    }
    // Every channel takes the value, so a control addressed channel by channel keeps its
    // balance instead of losing the right channel.
    const pm::MixerResult r =
        send_plain(std::vector<int32_t>(size_t(std::max<int32_t>(1, ChannelCount)), Slider1.Value()));
    // Reading back shows the value the device settled on, which may differ from the one sent.
    if (r == pm::mr::Ok) ReadValue();
    return Variant(r);
}

// Reads the item names first, then the values, into the grid, ItemNames and ItemValues. A failed
// name read with one channel only raises ChannelCount to 2; the retry is left to the next call.
void nControl::ReadListItems() {
    if (ChannelCount == 0) ChannelCount = 1;
    const uint32_t n = MixCtrl.cMultipleItems;
    pm::ControlDetails names;
    names.dwControlID = MixCtrl.dwControlID;
    names.cChannels = static_cast<uint32_t>(ChannelCount);
    names.cMultipleItems = n;
    if (pm::mixer_get_control_details(MixerHandle, names, pm::DetailsOf::ListText) != pm::mr::Ok ||
        names.texts.size() < n) {
        if (ChannelCount == 1) ChannelCount = 2;
        return;
    }
    ItemNames.assign(n, std::string());
    std::string heads;
    for (uint32_t k = 0; k < n; ++k) {
        ItemNames[k] = field_name(names.texts[k].szName, kItemNameBytes);
        // Headings are joined with a bar, so items A, B and C give "A|B|C", one grid column each.
        heads += (k ? "|" : "") + ItemNames[k];
    }
    Grid1.FormatString = heads;
    // Setting the count after the format string ties the columns to the item count rather than to
    // the text of the names.
    Grid1.Cols = static_cast<int32_t>(n);
    Grid1.Visible = true;

    // The copy keeps the same control, channel and item counts, so the values line up with the
    // names just read.
    pm::ControlDetails values = names;
    values.texts.clear();
    if (pm::mixer_get_control_details(MixerHandle, values, pm::DetailsOf::Value) != pm::mr::Ok ||
        values.values.size() < n)
        return;
    ItemValues.assign(n, 0);
    for (uint32_t k = 0; k < n; ++k) {
        // Values come channel by channel, so the first n belong to the first channel, and only
        // these are shown and kept.
        const int32_t w = values.values[k];
        Grid1.SetTextMatrix(1, static_cast<int32_t>(k), dec(w));
        if (!OrigSaved && k < OrigValues.size()) OrigValues[k] = w;
        ItemValues[k] = w;
    }
    if (!OrigSaved && OrigValues.size() == n) OrigSaved = true;
}

// Turns row 1 of the grid into whole numbers, halves going to the even neighbour: "2.5" gives 2
// and "3.5" gives 4. A grid with fewer columns than items gives a short vector, which send_list
// rejects.
std::vector<int32_t> nControl::grid_values() const {
    std::vector<int32_t> items;
    const int32_t n = static_cast<int32_t>(MixCtrl.cMultipleItems);
    for (int32_t k = 0; k < n && k < Grid1.Cols(); ++k)
        items.push_back(clng(platform::basic::round_half_even(platform::basic::val(Grid1.TextMatrix(1, k)))));
    return items;
}

void nControl::send_list(const std::vector<int32_t>& items) {
    const uint32_t n = MixCtrl.cMultipleItems;
    // This also stops the empty vector left when reading the grid raised an error in
    // WriteListValues.
    if (items.size() != n) return;
    const auto channels = static_cast<uint32_t>(std::max<int32_t>(1, ChannelCount));
    pm::ControlDetails d;
    d.dwControlID = MixCtrl.dwControlID;
    d.cChannels = channels;
    d.cMultipleItems = n;
    // Clear, then set; a single-select list refuses the clearing and takes the setting.
    d.values.assign(size_t(channels) * n, 0);
    const pm::MixerResult cleared = pm::mixer_set_control_details(MixerHandle, d);
    // Only codes of 1110 and above end the write here; a smaller code still goes on to the
    // setting.
    if (cleared >= 1110) return;
    d.values.clear();
    // Each channel gets the full item row in turn: items 0, 1, 0 on two channels become 0, 1, 0,
    // 0, 1, 0.
    for (uint32_t ch = 0; ch < channels; ++ch) d.values.insert(d.values.end(), items.begin(), items.end());
    pm::mixer_set_control_details(MixerHandle, d);
}

void nControl::WriteListValues() {
    if (writes_refused_) return;
    // An error raised in one step doesn't stop the next or reach the caller.
    platform::basic::ResumeNext rn;
    std::vector<int32_t> items;
    rn.step([&] { items = grid_values(); });
    rn.step([&] { send_list(items); });
}

// Makes one call per item, on one channel, with the other items at zero: 1, 0, 1 is sent as 1, 0,
// 0, then 0, 0, 0, then 0, 0, 1. Each call is its own step, so an error on one item doesn't hold
// up the rest.
Variant nControl::WriteListValuesEach() {
    if (writes_refused_) return {};
    platform::basic::ResumeNext rn;
    std::vector<int32_t> items;
    rn.step([&] { items = grid_values(); });
    for (size_t k = 0; k < items.size(); ++k) {
        rn.step([&] {
            pm::ControlDetails d;
            d.dwControlID = MixCtrl.dwControlID;
            d.cChannels = 1;
            d.cMultipleItems = MixCtrl.cMultipleItems;
            d.values.assign(MixCtrl.cMultipleItems, 0);
            d.values[k] = items[k];
            pm::mixer_set_control_details(MixerHandle, d);
        });
    }
    return {};
}

// Gives a list item's raw value, or for a plain control the slider's place in its range as a
// percentage. A negative Item selects the percentage even on a list. An Item past the values read
// so far raises a subscript error.
int32_t nControl::GetValue(int32_t& Item) {
    ReadValue();
    if (Item >= 0 && MultiItems.get() > 0) {
        if (size_t(Item) >= ItemValues.size()) platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
        return ItemValues[size_t(Item)];
    }
    // Both limits are widened first, since their difference may not fit in 32 bits. An empty range
    // gives 0 instead of a division by zero.
    const double range = double(MixCtrl.lMaximum) - double(MixCtrl.lMinimum);
    if (range == 0) return 0;
    return clng(platform::basic::round_half_even((double(Slider1.Value()) - MixCtrl.lMinimum) / range * 100.0));
}

// For a plain control value is a percentage and the result is the mixer's code, with an empty
// result given as 0. For a list value is the item's raw setting and the result is Item itself.
int32_t nControl::SetValue(int32_t& value, int32_t& Item) {
    if (Item < 0 || MultiItems.get() == 0) {
        const double range = double(MixCtrl.lMaximum) - double(MixCtrl.lMinimum);
        // Rounding down still survives the trip back through GetValue: 50 percent of 0 to 65535
        // gives 32767, which reads as 49.999 and rounds to 50.
        Slider1.Value = clng(double(MixCtrl.lMinimum) + std::floor(range * double(value) / 100.0));
        const Variant r = WriteValue();
        return r.is_empty() ? 0 : platform::basic::clng(r);
    }
    Grid1.Row = 1;
    Grid1.Col = Item;
    // A Mux has one selected item, so value is ignored: Item 2 of four gives 0, 0, 1, 0. Other
    // lists change just the one cell.
    if (MixCtrl.dwControlType == pm::control::Mux) {
        for (int32_t k = 0; k < Grid1.Cols(); ++k) Grid1.SetTextMatrix(1, k, "0");
        Grid1.SetTextMatrix(1, Item, "1");
    } else {
        Grid1.SetTextMatrix(1, Item, dec(value));
    }
    WriteListValues();
    // The grid is reloaded so that it shows the device's answer, not the request.
    ReadListItems();
    Grid1.Row = 1;
    Grid1.Col = Item;
    return Item;
}

// The caller must size Names to at least the item count, and ReadListItems must have succeeded
// before. Otherwise a subscript error is raised, with the entries before the failing one already
// filled.
void nControl::GetLineNames(std::vector<std::string>& Names) const {
    for (size_t i = 0; i < MixCtrl.cMultipleItems; ++i) {
        if (i >= Names.size() || i >= ItemNames.size())
            platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
        Names[i] = ItemNames[i];
    }
}

Variant nControl::ConSTOP() {
    Timer1.Enabled = false;
    // The flag goes up before the restore, so a slider or grid event can't write over it. The
    // restore therefore calls send_plain and send_list directly, as WriteValue and WriteListValues
    // now refuse.
    writes_refused_ = true;
    // Only what was read is put back: a control never read keeps whatever it holds.
    if (OrigSaved && MixerHandle != 0) {
        if (MultiItems.get() <= 0 && !is_list()) {
            // The range check guards only the slider's display; the originals are sent either way,
            // one value per channel, which brings back the balance.
            if (OrigValues.front() >= Slider1.Min() && OrigValues.front() <= Slider1.Max())
                Slider1.Value = OrigValues.front();
            send_plain(OrigValues);
        } else {
            for (size_t i = 0; i < OrigValues.size() && int32_t(i) < Grid1.Cols(); ++i)
                Grid1.SetTextMatrix(1, int32_t(i), dec(OrigValues[i]));
            send_list(OrigValues);
        }
    }
    // Cleared last because the restore needs the handle; a second ConSTOP then finds zero and
    // sends nothing.
    MixerHandle = 0;
    return {};
}

// On a Mux the clicked item becomes the only one selected. Elsewhere the cell toggles: "0" becomes
// "1", and other text becomes "0".
void nControl::Grid1_DblClick() {
    const int32_t col = Grid1.Col();
    Grid1.Row = 1;
    if (MixCtrl.dwControlType == pm::control::Mux) {
        for (int32_t k = 0; k < Grid1.Cols(); ++k) Grid1.SetTextMatrix(1, k, "0");
        Grid1.SetTextMatrix(1, col, "1");
    } else {
        Grid1.SetTextMatrix(1, col, Grid1.TextMatrix(1, col) == "0" ? "1" : "0");
    }
    WriteListValues();
    ReadListItems();
}

// Resets the published properties only; the mixer handle, MixCtrl and the kept originals are
// untouched.
void nControl::InitProperties() {
    LineId.store(0);
    CtrlId.store(0);
    CtrlType.store("");
    CtrlName.store("");
    MultiItems.store(0);
    CtrlParentLine.store(0);
}

// Keys and defaults must match WriteProperties: a key renamed on one side would read back as its
// default.
void nControl::ReadProperties(const platform::component::PropertyBag& bag) {
    using platform::basic::cstr;
    LineId.store(clng(bag.read("LineId", int32_t{0})));
    CtrlId.store(clng(bag.read("CtrlId", int32_t{0})));
    CtrlType.store(cstr(bag.read("CtrlType", std::string())));
    CtrlName.store(cstr(bag.read("CtrlName", std::string())));
    MultiItems.store(clng(bag.read("MultiItems", int32_t{0})));
    CtrlParentLine.store(clng(bag.read("CtrlParentLine", int32_t{0})));
}

void nControl::WriteProperties(platform::component::PropertyBag& bag) const {
    bag.write("LineId", LineId.get(), int32_t{0});
    bag.write("CtrlId", CtrlId.get(), int32_t{0});
    bag.write("CtrlType", CtrlType.get(), std::string());
    bag.write("CtrlName", CtrlName.get(), std::string());
    bag.write("MultiItems", MultiItems.get(), int32_t{0});
    bag.write("CtrlParentLine", CtrlParentLine.get(), int32_t{0});
}

}  // namespace mixer
