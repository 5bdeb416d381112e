/*
 * Drives nControl strips against a simulated mixer card and checks what they display, what they
 * write to the card and what they put back. A test installs a card layout, opens the mixer and
 * hands that handle to OpenControl, so the install has to come before the open. From then on
 * SetValue, GetValue, grid clicks, slider steps and the refresh timer work on the card, whose raw
 * channel values the tests set or compare directly. Callers speak in percent of a control's range
 * or in list items, while the card holds positions, so many of the expected numbers check the
 * conversion between the two.
 */
#include "mixer/n_control.h"

#include <gtest/gtest.h>

#include "mixer/ctrl_type_name.h"
#include "mixer/tests/mixer_fixture.h"
#include "platform/basic/error.h"
#include "platform/component/property_bag.h"

namespace mixer::test {
namespace {

namespace ct = pm::control;
using platform::ui::RGB;

class ControlStrip : public MixerTest {
protected:
    // Opens the card and binds a strip to control id as the enumeration does.
    nControl& open(uint32_t id, int destination = 0) { return open_on(strip_, id, destination); }
    // The destination travels as text in the second string argument. The outcome is left in
    // result_ for the test to judge, so a refused open does not fail here.
    nControl& open_on(nControl& strip, uint32_t id, int destination = 0) {
        pm::MixerHandle h = 0;
        EXPECT_EQ(pm::mixer_open(h, 0), pm::mr::Ok);
        int32_t handle = int32_t(h), ident = int32_t(id);
        std::string p0, p1 = std::to_string(destination), p2, p3;
        result_ = strip.OpenControl(handle, ident, p0, p1, p2, p3);
        return strip;
    }
    // Item -1 addresses the control as a whole; a list takes the index of one item instead. Both
    // helpers act on strip_, so a test with its own strip calls that strip directly.
    int32_t set(int32_t value, int32_t item = -1) { return strip_.SetValue(value, item); }
    int32_t get(int32_t item = -1) { return strip_.GetValue(item); }

    nControl strip_;
    // Empty after an open that worked; after a refused one it converts to the mixer's error code.
    Variant result_;
};

// The tag depends on the whole type value. Zero has an entry of its own, "<Custom>", and is not
// the fallback; a type without an entry gives "<-?->".
TEST(TypeTags, ExactValuesAndTheDefault) {
    EXPECT_EQ(GetCtrlTypeName(0), "<Custom>");
    EXPECT_EQ(GetCtrlTypeName(0x70010001), "<MUX>");
    EXPECT_EQ(GetCtrlTypeName(0x50030001), "<Volume>");
    EXPECT_EQ(GetCtrlTypeName(0x61030000), "<MILLTIME>");
    EXPECT_EQ(GetCtrlTypeName(0x20010001), "<-?->");  // ONOFF has no tag of its own
    EXPECT_EQ(GetCtrlTypeName(pm::control::BassBoost), "<-?->");
}

TEST_F(ControlStrip, OpensAVolumeWithItsNameInfoColourAndFullRange) {
    install();
    nControl& s = open(0, 0);
    EXPECT_TRUE(result_.is_empty());
    EXPECT_EQ(s.CtrlName.get(), "Master Volume");
    EXPECT_EQ(s.CtrlType.get(), "<Volume>");
    EXPECT_EQ(s.Label2.Caption(), "<ID:0>  <Volume> Items:0 (Min:0  Max:65535)");
    EXPECT_EQ(s.Label1.BackColor(), RGB(120, 255, 120));
    EXPECT_EQ(s.LineId.get(), int32_t(pm::destination_line_id(0)));
    // The slider spans the range exactly, so full scale can be set and put back.
    EXPECT_EQ(s.Slider1.Max(), 65535);
    // 49151 of 65535 is just under 75 percent, and the bar shows 74: its share is cut, not rounded
    // to the nearest.
    EXPECT_EQ(s.Slider1.Value(), 49151);
    EXPECT_EQ(s.ProgressBar1.Value(), 74.0f);
}

TEST_F(ControlStrip, PropertiesAreReadOnlyAtRunTimeAndTheParentLineAlways) {
    install();
    nControl& s = open(0);
    // Turns a raised error into its number, with 0 meaning that the assignment was accepted.
    auto number = [](auto f) {
        try {
            f();
        } catch (const platform::basic::Error& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { s.CtrlName = std::string("x"); }), 393);
    EXPECT_EQ(number([&] { s.CtrlParentLine = 3; }), 393);
    s.set_design_mode(true);
    EXPECT_EQ(number([&] { s.CtrlParentLine = 3; }), 382);
    // A volume has no items, so this 4 comes from the assignment alone, and finding it in the copy
    // below proves that it went through the property bag.
    EXPECT_EQ(number([&] { s.MultiItems = 4; }), 0);
    EXPECT_EQ(s.MultiItems.get(), 4);

    platform::component::PropertyBag bag;
    s.WriteProperties(bag);
    nControl copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.CtrlName.get(), "Master Volume");
    EXPECT_EQ(copy.MultiItems.get(), 4);
    EXPECT_EQ(copy.CtrlId.get(), 0);
}

TEST_F(ControlStrip, PercentagesOverTheRangeWithItsMinimum) {
    struct Case {
        int32_t lo, hi, percent, position;
    };
    // 0..65535 keeps its numbers; -12800..0 is measured from its minimum.
    for (const Case c : {Case{0, 65535, 70, 45874}, Case{0, 65535, 1, 655}, Case{0, 65535, 100, 65535},
                         Case{0, 65535, 0, 0}, Case{-12800, 0, 50, -6400}, Case{-12800, 0, 100, 0},
                         Case{-12800, 0, 0, -12800}, Case{0, 100, 29, 29}}) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " " + std::to_string(c.percent));
        SimMixerCard& card = install(one_line_layout({control(ct::Volume, "Vol", c.lo, c.hi)}));
        open(0);
        EXPECT_EQ(set(c.percent), 0);
        EXPECT_EQ(card.values(0), (std::vector<int32_t>{c.position, c.position}));
        // Reading rounds to the nearest, which makes up for the cut on writing: 45874 is 69.999
        // percent of the range and reads as 70 again.
        EXPECT_EQ(get(), c.percent);
    }
}

TEST_F(ControlStrip, ReadsRoundHalvesToEvenAndAZeroRangeReadsZero) {
    SimMixerCard& card = install(one_line_layout({control(ct::Volume, "Vol", 0, 200), control(ct::Volume, "Flat", 0, 0)}));
    open(0);
    // Over 0..200 each odd position falls on a half: 1 is 0.5 and reads 0, 3 is 1.5 and reads 2, 5
    // is 2.5 and reads 2, 101 is 50.5 and reads 50.
    for (const auto& [position, percent] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{5, 2}, std::pair{101, 50}}) {
        card.set_values(0, {position, position});
        EXPECT_EQ(get(), percent) << position;
    }
    // With minimum and maximum equal there is no span to divide by, so both the reading and the
    // bar have to come out as 0.
    nControl flat;
    pm::MixerHandle h = 0;
    pm::mixer_open(h, 0);
    int32_t handle = int32_t(h), id = 1, item = -1;
    std::string p0, p1 = "0", p2, p3;
    flat.OpenControl(handle, id, p0, p1, p2, p3);
    EXPECT_EQ(flat.GetValue(item), 0);
    EXPECT_EQ(flat.ProgressBar1.Value(), 0.0f);
}

TEST_F(ControlStrip, MetersShowTheirShareOfTheMaximumClampedToFullScale) {
    SimMixerCard& card = install();
    const auto meter = uint32_t(card.control_id(1, -1, ct::PeakMeter));
    nControl& s = open(meter, 1);
    EXPECT_EQ(s.Label1.BackColor(), RGB(255, 120, 120));
    EXPECT_FALSE(s.Slider1.Visible());
    EXPECT_TRUE(s.Timer1.running());
    // The same level shows 51 when negative and 50 when positive, which fits a share slightly over
    // 50 percent that is rounded down before its sign is dropped. -32768 must not show more than
    // 100.
    for (const auto& [raw, shown] : {std::pair{-16384, 51.0f}, std::pair{16384, 50.0f}, std::pair{-32768, 100.0f}}) {
        card.set_values(meter, {raw, raw});
        loop_.advance(1000);  // the refresh tick
        EXPECT_EQ(s.ProgressBar1.Value(), shown) << raw;
    }
}

TEST_F(ControlStrip, ASingleSelectListSelectsTheItemWhateverTheValue) {
    SimMixerCard& card = install();
    const auto mux = uint32_t(card.control_id(1, -1, ct::Mux));
    nControl& s = open(mux, 1);
    EXPECT_EQ(s.MultiItems.get(), 4);
    EXPECT_FALSE(s.Slider1.Visible());
    EXPECT_TRUE(s.Grid1.Visible());
    // The grid has a column for each item, with the names in row 0 and the values that a
    // double-click acts on in row 1.
    EXPECT_EQ(s.Grid1.TextMatrix(0, 3), "Microphone");
    // The value 0 still selects item 2 and clears the others, and SetValue answers with the item's
    // index.
    EXPECT_EQ(set(0, 2), 2);
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(get(2), 1);
    // A double-click selects the clicked item alone.
    s.Grid1.user_dbl_click_cell(1, 0);
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{1, 0, 0, 0}));
}

TEST_F(ControlStrip, AMultipleSelectListSwitchesItemsOneByOne) {
    SimMixerCard& card = install(SimVariant::MixerNotMux);
    const auto list = uint32_t(card.control_id(1, -1, ct::Mixer));
    nControl& s = open(list, 1);
    // Item 0 is already on when the list opens, and switching item 2 on must leave it so.
    EXPECT_EQ(set(100, 2), 2);
    EXPECT_EQ(card.values(list), (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(set(0, 0), 0);
    EXPECT_EQ(card.values(list), (std::vector<int32_t>{0, 0, 1, 0}));
    // The cell's text decides the toggle, and "100" counts as on. Item 1 is already off on the
    // card, so the first click leaves the card's values as they were.
    s.Grid1.SetTextMatrix(1, 1, "100");
    s.Grid1.user_dbl_click_cell(1, 1);  // "100" becomes "0"
    EXPECT_EQ(card.values(list), (std::vector<int32_t>{0, 0, 1, 0}));
    s.Grid1.user_dbl_click_cell(1, 1);  // "0" becomes "1"
    EXPECT_EQ(card.values(list), (std::vector<int32_t>{0, 1, 1, 0}));
    // The four items are numbered 0 to 3, so 4 is the first index out of range.
    int32_t beyond = 4, v = 1;
    EXPECT_THROW(s.SetValue(v, beyond), platform::basic::Error);
    EXPECT_THROW(s.GetValue(beyond), platform::basic::Error);
}

TEST_F(ControlStrip, BothChannelsAreWrittenAndEachIsPutBack) {
    for (const bool refuse_uniform : {false, true}) {
        SCOPED_TRACE(refuse_uniform);
        SimMixerCard& card = install();
        card.faults().refuse_uniform = refuse_uniform;
        // The values have to be on the card before the strip opens, because the opening reads the
        // originals that ConSTOP later restores.
        card.set_values(0, {1000, 2000});
        nControl s;
        open_on(s, 0);
        // A card that refuses one value for all channels makes the strip address its two channels
        // separately. The originals are kept per channel either way, or 1000 and 2000 could not
        // both come back.
        EXPECT_EQ(s.channel_count(), refuse_uniform ? 2 : 1);
        EXPECT_EQ(s.orig_values(), (std::vector<int32_t>{1000, 2000}));
        int32_t v = 50, item = -1;
        s.SetValue(v, item);
        EXPECT_EQ(card.values(0), (std::vector<int32_t>{32767, 32767}));
        s.ConSTOP();
        EXPECT_EQ(card.values(0), (std::vector<int32_t>{1000, 2000}));
    }
}

TEST_F(ControlStrip, TheStopPutsBackOnlyWhatWasReadAndRefusesLaterWrites) {
    SimMixerCard& card = install();
    // Never opened: nothing is written and nothing raises.
    const uint32_t before = card.writes();
    EXPECT_NO_THROW(strip_.ConSTOP());
    EXPECT_EQ(card.writes(), before);

    nControl& s = open(2);
    set(10);
    s.ConSTOP();
    EXPECT_EQ(card.value(2), 49151);
    EXPECT_EQ(s.mixer_handle(), 0u);
    // The write count also catches a write that repeats the value already there, which comparing
    // values alone would miss.
    const uint32_t after_stop = card.writes();
    s.Slider1.user_step(100);  // a click on the closed strip
    EXPECT_EQ(card.writes(), after_stop);
    EXPECT_EQ(card.value(2), 49151);
}

TEST_F(ControlStrip, ItemNamesAreTakenAsTheyStandAndAnEmptyShortNameKeepsTheProperties) {
    const std::string full(64, 'N');
    SimMixerCard& card = install(one_line_layout(
        {control(ct::MultipleSelect, "Sel", 0, 1, {"", full, "Mic"}), control(ct::Volume, "", 0, 100)}));
    (void)card;
    nControl& s = open(0);
    std::vector<std::string> names(3);
    s.GetLineNames(names);
    // The empty name keeps its place, so later names do not shift, and the 64-character one comes
    // back whole.
    EXPECT_EQ(names, (std::vector<std::string>{"", full, "Mic"}));
    std::vector<std::string> short_array(2);
    EXPECT_THROW(s.GetLineNames(short_array), platform::basic::Error);

    // A control with an empty short name still opens without an error. The id and parent line are
    // taken from the arguments and the originals are saved, but name, type, caption and label
    // colour stay as in a new strip.
    nControl blank;
    pm::MixerHandle h = 0;
    pm::mixer_open(h, 0);
    int32_t handle = int32_t(h), id = 1;
    std::string p0, p1 = "3", p2, p3;
    EXPECT_TRUE(blank.OpenControl(handle, id, p0, p1, p2, p3).is_empty());
    EXPECT_EQ(blank.CtrlName.get(), "");
    EXPECT_EQ(blank.CtrlType.get(), "");
    EXPECT_EQ(blank.Label2.Caption(), "");
    EXPECT_EQ(blank.CtrlId.get(), 1);
    EXPECT_EQ(blank.CtrlParentLine.get(), 3);
    EXPECT_EQ(blank.Label1.BackColor(), nControl().Label1.BackColor());
    EXPECT_TRUE(blank.orig_saved());
}

TEST_F(ControlStrip, AFailedOpenChangesOnlyTheHandle) {
    install();
    // No control of the card has the id 500, so the strip must keep the state of one that was
    // never opened.
    open(500);
    ASSERT_FALSE(result_.is_empty());
    EXPECT_EQ(platform::basic::clng(result_), pm::mr::InvalidControl);
    EXPECT_EQ(strip_.CtrlId.get(), 0);
    EXPECT_EQ(strip_.Label2.Caption(), "");
    EXPECT_FALSE(strip_.orig_saved());
}

}  // namespace
}  // namespace mixer::test
