/*
 * Runs MixerBase against a simulated sound card and checks what reaches the card, the panel, the
 * definitions file and the message boxes. A test installs a card first; Initialize then opens it,
 * builds strips for its controls and gives each function slot a pair: the strip's index and an
 * item, where -1 means the whole control and kNotSet (-2) no definition. Tests on ExpertMixer
 * choose their card and start the mixer themselves, while ExpertPanel does both in SetUp, so its
 * tests begin on a running mixer with the box record cleared.
 */
#include "mixer/mixer_base.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mixer/tests/mixer_fixture.h"
#include "platform/records/file_replace.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"

namespace mixer::test {
namespace {

namespace ct = pm::control;
namespace fs = std::filesystem;

// Gives the definitions in the file's byte layout as a string, so a test can write them, cut them
// short or compare them with what the file holds afterwards.
std::string as_text(const Definitions& d) {
    const auto b = definitions_bytes(d);
    return std::string(b.begin(), b.end());
}

// mb_ is built with the fixture, before a card is there, so a test must call install() ahead of
// start(). As a member of the derived class it is destroyed before boxes_ and loop_ of the base,
// which its own shut-down may still use.
class ExpertMixer : public MixerTest {
protected:
    MixerBase& start() {
        int32_t device = 0;
        mb_.Initialize(device);
        return mb_;
    }
    int32_t slot_item(int32_t f) const { return mb_.MixerDefinitions()[size_t(f)][1]; }
    // Level first, then the other source off, then the wanted one on. The explicit off matters on
    // a selector that lets several items be on at once: there, switching the line on does not
    // clear the microphone.
    static void line_sequence(MixerBase& m) {
        int32_t level = 99, off = 0, on = 1;
        m.Set_LINEinputLevel(level);
        m.Set_MICselect(off);
        m.Set_LINEselect(on);
    }
    static void mic_sequence(MixerBase& m) {
        int32_t level = 99, off = 0, on = 1;
        m.Set_MICinputLevel(level);
        m.Set_LINEselect(off);
        m.Set_MICselect(on);
    }

    MixerBase mb_;
};

TEST_F(ExpertMixer, InitializeShowsTheSummaryOpensEveryControlAndDefinesEveryFunction) {
    SimMixerCard& card = install();
    start();
    EXPECT_EQ(mb_.Label1.Caption(), "1 Mixer/s found.[Mixer No. 1 Handle: " + std::to_string(mb_.hMixer()) +
                                        "] -Simulated Mixer   - Destinations:2");
    // Strips are numbered from 0 without gaps on this card, so the last index is one less than the
    // number of controls in its state.
    EXPECT_EQ(mb_.LastCtrlIndex(), int32_t(card.state().size()) - 1);
    EXPECT_TRUE(boxes_.shown().empty());
    const int32_t mux = int32_t(card.control_id(1, -1, ct::Mux));
    struct Expect {
        int32_t slot;
        int64_t id;  // control identifier, which is the strip index on this card
        int32_t item;
    };
    // control_id takes the destination, the source line (-1 for the destination's own controls)
    // and the type. A level or mute slot names a whole control, item -1, while the two source
    // selections share the selector and differ by item: 3 is the microphone, 2 the line input.
    for (const Expect e : {Expect{0, card.control_id(0, -1, ct::Volume), -1}, Expect{1, card.control_id(0, -1, ct::Mute), -1},
                           Expect{2, card.control_id(1, 0, ct::Volume), -1}, Expect{3, mux, 3},
                           Expect{6, card.control_id(1, 1, ct::Volume), -1}, Expect{7, mux, 2},
                           Expect{10, card.control_id(0, 0, ct::Volume), -1}, Expect{11, card.control_id(0, 0, ct::Mute), -1},
                           Expect{12, card.control_id(1, -1, ct::Volume), -1}}) {
        EXPECT_EQ(mb_.MixerDefinitions()[size_t(e.slot)][0], e.id) << e.slot;
        EXPECT_EQ(slot_item(e.slot), e.item) << e.slot;
    }
    // Row 0 of the grid holds the headings, so function f stands in row f + 1 here and in the
    // tests below.
    for (int32_t f = 0; f < kFunctions; ++f) EXPECT_EQ(mb_.Grid1.TextMatrix(f + 1, 3), "set") << f;
    // Sixteen slots of two 32-bit numbers make 16 x 2 x 4 = 128 bytes; that is three slots more
    // than the thirteen functions shown in the grid.
    EXPECT_EQ(fs::file_size(file("ExpMixDf.ini")), 128u);
    // The source list: one line per control, and one per item of the selector.
    EXPECT_EQ(mb_.List1.ListCount(), int32_t(card.state().size()) + 4);
    EXPECT_EQ(mb_.List1.List(0), "0 :::> Master Volume  <Volume>  (Line ID:-65536)  Items:0 //Parent Destination:0");
    // Item lines follow their control's line. No list control comes before the selector, so its
    // own line is at index mux (13 on this card) and its first item at 14.
    EXPECT_EQ(mb_.List1.List(mux + 1), "---- Line:0 :::> Auxiliary");
    EXPECT_EQ(mb_.nControl1(0).Top(), 0.0f);
    EXPECT_EQ(mb_.nControl1(5).Top(), 5 * nControl::kHeight);
    // The bar counts in tens because its maximum is a 16-bit number: 101 strips of 420 are 42420
    // high, past 32767, while a tenth of that fits. A value of 30 therefore moves the picture up
    // by 300.
    EXPECT_EQ(mb_.VScroll1.Max(), int16_t(mb_.Picture2.Height() / 10));
    mb_.VScroll1.Value = 30;
    EXPECT_EQ(mb_.Picture2.Top(), -300.0f);
}

TEST_F(ExpertMixer, TheMapHoldsDestinationsControlsItemsAndSourceLines) {
    SimMixerCard& card = install();
    start();
    // A node's key is its path: DEST and the destination, x and the source line, i and the item.
    // The number after c is the type's place in the type list, so 15 is MUX, the same 15 that the
    // look-up page's list uses.
    const auto& tree = mb_.TreeView1;
    EXPECT_EQ(tree.Item("MIXER").Text(), "Simulated Mixer   - Destinations:2");
    // Line identifiers are shown as signed 32-bit numbers: the destination's 0xFFFF0000 reads
    // -65536. The source line identifier expected further down is cast to int32_t for the same
    // reason.
    EXPECT_EQ(tree.Item("DEST0").Text(),
              "Destination: Speakers  Comp.Type:4 Dest.0 Line ID:-65536 User:0  Channels:2 Connections:5 Controls:2");
    EXPECT_EQ(tree.Item("DEST0c28").Text(),
              "CONTROL:  <ID:0> Master Volume Type:<Volume> Multi Item:0 fdwControl:0   MinVal:0  MaxVal:65535");
    EXPECT_TRUE(tree.Exists("DEST0c14"));  // the master mute
    EXPECT_EQ(tree.Item("DEST1c15i3").Text(),
              "ITEM: 3 -Microphone S. Type: 4099 P1:" + std::to_string(int32_t(pm::source_line_id(1, 0))));
    EXPECT_EQ(tree.Item("DEST0x0").Text().substr(0, 31), "LINE: Wave Out  Line Type:4104 ");
    EXPECT_TRUE(tree.Exists("DEST0x0x28"));
    EXPECT_EQ(tree.Item("DEST1c15").Parent()->Key(), "DEST1");
    EXPECT_EQ(mb_.CtrlInfo().at(uint32_t(card.control_id(1, -1, ct::Mux))),
              (std::array<std::string, 4>{"Recording Source", "1", "<MUX>", "4"}));
}

TEST_F(ExpertMixer, ARefusedOpenOrNoDeviceLeavesEveryFunctionUnsetWithoutABox) {
    // A card that refuses to open and no card at all must end in the same state; the number of
    // mixers found at the start of the caption is the one difference.
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device);
        MixerBase m;
        if (device) {
            install().faults().refuse_open = true;
        } else {
            install_nothing();
        }
        int32_t id = 0;
        m.Initialize(id);
        EXPECT_EQ(m.Label1.Caption(), std::string(device ? "1" : "0") +
                                          " Mixer/s found.. Couldn't open the mixer! please check if a audio mixer is "
                                          "installed then retry.");
        EXPECT_EQ(m.Label1.BackColor(), platform::ui::RGB(255, 0, 0));
        // A failed open is told apart from a closed mixer by the handle: -1 here, and 0 once
        // CloseMixer has run, which must cope with a mixer that was not opened.
        EXPECT_EQ(m.hMixer(), -1);
        EXPECT_FALSE(m.open_problem().empty());
        EXPECT_EQ(m.TreeView1.Count(), 0);
        EXPECT_FALSE(fs::exists(file("ExpMixDf.ini")));
        EXPECT_TRUE(boxes_.shown().empty());
        // Using a function that has no definition raises nothing: the setter passes quietly and
        // the getters answer -1, which cannot be mistaken for a percentage.
        int32_t on = 1;
        m.Set_MICselect(on);
        EXPECT_EQ(m.Get_MICselect(), -1);
        EXPECT_EQ(m.Get_WAVEoutLevel(), -1);
        EXPECT_EQ(m.Grid1.TextMatrix(4, 3), "NOT SET!");
        m.CloseMixer();
        EXPECT_EQ(m.hMixer(), 0);
    }
}

TEST_F(ExpertMixer, ACardWithoutControlsGivesOneBoxAndAllUnset) {
    install(one_line_layout({}));
    start();
    // Here the open succeeds but there is nothing to build a strip from, hence -1 as the last
    // index. Unlike the failed open above, this brings up a box, and the three spare slots are
    // unset as well.
    EXPECT_EQ(mb_.LastCtrlIndex(), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().title, "Mixer Error!");
    for (int32_t f = 0; f < kSlots; ++f) EXPECT_EQ(slot_item(f), kNotSet);
    mb_.CloseMixer();
    EXPECT_EQ(mb_.hMixer(), 0);
}

// The mixer loads at start-up, hidden behind the splash: its box goes the program's one way,
// to the main window (which holds it until it shows and puts it over itself), keeping its text,
// icon, button and title; nothing comes up from here meanwhile.
TEST_F(ExpertMixer, TheUnsetFunctionsBoxGoesToTheMainWindowAsItStands) {
    programstate::FakeMainWindow window;
    programstate::set_main_window(&window);
    install(one_line_layout({}));
    start();
    // The global pointer refers to a local object, so it is cleared before the checks: a failing
    // ASSERT leaves the test at once and would otherwise keep a pointer to a destroyed window.
    programstate::set_main_window(nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
    ASSERT_EQ(window.told.size(), 1u);
    const programstate::UserNote& note = window.told[0];
    EXPECT_EQ(note.full(),
              "One or more of the Mixer component could not be automatically defined. Please contact our Support for "
              "assistance in correcting the problem.");
    EXPECT_TRUE(note.strip.empty());
    ASSERT_TRUE(note.own_box);
    EXPECT_EQ(note.box_style(), platform::ui::msgbox::Critical | platform::ui::msgbox::OKOnly);
    EXPECT_EQ(note.own_box->title, "Mixer Error!");
}

TEST_F(ExpertMixer, TheDefinitionsFileIsReadCheckedOrWorkedOutAgain) {
    Definitions one_slot{};
    // A file is refused when the items of slots 0 and 1 and both numbers of slot 2 are 0, so this
    // single -1 gets it accepted. Slots 1 to 12 then name item 0 of strip 0, a plain volume
    // control without items, and show as unset.
    one_slot[0][1] = -1;  // accepted; every other slot names strip 0, item 0
    Definitions foreign{};
    // Strip 0 taken whole exists on this card too, so the two entries changed below are the ones
    // that cannot be matched.
    for (auto& s : foreign) s = {0, -1};
    foreign[6] = {60, -1};  // a strip this card does not have
    foreign[3] = {13, 9};   // an item the selector lacks
    const std::string zeros(128, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
        std::vector<int32_t> unset;  // slots shown "NOT SET!"
    };
    const Case cases[] = {
        {"128 zero bytes", zeros, false, {}},
        {"two bytes", std::string(2, '\x05'), false, {}},
        {"cut short", as_text(one_slot).substr(0, 100), false, {}},
        {"strip 0 item 0 everywhere", as_text(one_slot), true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"from another card", as_text(foreign), true, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.clear();
        // The file must be in place before Initialize, which reads it and decides there whether to
        // take it or work the definitions out.
        write_bytes("ExpMixDf.ini", c.bytes);
        install();
        MixerBase m;
        int32_t id = 0;
        m.Initialize(id);
        const std::string after = read_text(file("ExpMixDf.ini"));
        if (c.accepted) {
            EXPECT_EQ(after, c.bytes);  // left as it is
        } else {
            EXPECT_EQ(after.size(), 128u);
            // None of the refused files holds -1 for slot 6 (the zero bytes and the cut file have
            // 0 there, the short one has nothing), so this value can only come from working the
            // definitions out.
            EXPECT_EQ(m.MixerDefinitions()[6][1], -1);  // worked out again
        }
        std::vector<int32_t> unset;
        for (int32_t f = 0; f < kFunctions; ++f)
            if (m.Grid1.TextMatrix(f + 1, 3) == "NOT SET!") unset.push_back(f);
        EXPECT_EQ(unset, c.unset);
        if (c.unset.empty()) {
            EXPECT_TRUE(boxes_.shown().empty());
            continue;
        }
        // What happened: the stored entries do not fit this card; nothing was worked out.
        ASSERT_EQ(boxes_.shown().size(), 1u);
        const std::string& told = boxes_.last().prompt;
        EXPECT_EQ(told.find("automatically"), std::string::npos) << told;
        EXPECT_NE(told.find("'" + file("ExpMixDf.ini").string() + "' name controls or items that this sound card "
                            "lacks, so these functions are not set for this run: "),
                  std::string::npos)
            << told;
        std::string names;
        // The message lists the unset functions in slot order with a comma between them; for the
        // foreign file these are the names of slots 3 and 6.
        for (const int32_t f : c.unset) names += (names.empty() ? "" : ", ") + std::string(kFunctionNames[size_t(f)]);
        EXPECT_NE(told.find(": " + names + ". The file is kept as it is."), std::string::npos) << told;
    }
}

TEST_F(ExpertMixer, AFileNotTakenLeavesItsControlIndexesWhereNoRuleDefinesTheFunction) {
    // Not taken, as the four values looked at are 0; every other control index is 40 + its
    // slot and every other item 7.
    Definitions refused{};
    // The odd numbers make leftovers easy to tell: a slot that still shows 40 plus its own number
    // got its index from the file, not from a rule.
    for (int32_t f = 0; f < kSlots; ++f) refused[size_t(f)] = {40 + f, 7};
    refused[0][1] = refused[1][1] = 0;
    refused[2] = {0, 0};
    write_bytes("ExpMixDf.ini", as_text(refused));
    SimMixerCard& card = install(SimVariant::AuxNoLine);  // nothing named for the line input
    start();
    const int32_t mux = int32_t(card.control_id(1, -1, ct::Mux));
    const std::string text = read_text(file("ExpMixDf.ini"));
    const auto rewritten = definitions_from_bytes({text.begin(), text.end()});
    ASSERT_TRUE(rewritten);
    // The file is written again with the leftovers in it, so what the next start reads equals what
    // this run works with.
    EXPECT_EQ(*rewritten, mb_.MixerDefinitions());
    boxes_.answer(platform::ui::msgbox::Yes);
    mb_.Command3.Click();  // the export
    const std::string exported = read_text(file("MixerDebugInfo.txt"));

    struct Expect {
        int32_t slot, control;
    };
    // The selector's search takes the selector even without a line item; the functions no
    // rule defines keep the file's index; all of them, and the three spare slots, are unset.
    for (const Expect e : {Expect{6, 46}, Expect{7, mux}, Expect{8, 48}, Expect{9, 49}, Expect{13, 53},
                           Expect{14, 54}, Expect{15, 55}}) {
        SCOPED_TRACE(e.slot);
        // The index survives but the item does not: slot 6 goes from {46, 7} in the file to {46,
        // -2}. A kept index thus cannot be used by chance, since the item marks the function as
        // unset.
        EXPECT_EQ(mb_.MixerDefinitions()[size_t(e.slot)], (std::array<int32_t, 2>{e.control, kNotSet}));
        // Slots 13 to 15 have no function name and no grid row, so the checks that follow would
        // reach past both tables.
        if (e.slot >= kFunctions) continue;
        EXPECT_EQ(mb_.Grid1.TextMatrix(e.slot + 1, 1), std::to_string(e.control));
        EXPECT_EQ(mb_.Grid1.TextMatrix(e.slot + 1, 3), "NOT SET!");
        EXPECT_NE(exported.find(std::string("Control: ") + kFunctionNames[size_t(e.slot)] +
                                "   ::: > Source Id:" + std::to_string(e.control) + " /Item:-2\r\n"),
                  std::string::npos);
    }
    // What a rule defines is worked out afresh.
    EXPECT_EQ(mb_.MixerDefinitions()[0], (std::array<int32_t, 2>{int32_t(card.control_id(0, -1, ct::Volume)), -1}));
}

TEST_F(ExpertMixer, TheMainWindowSequencesSelectTheSourceOnEitherSelector) {
    // A MUX clears the other items by itself while a mixer-type selector does not, so the second
    // round shows that the sequences work without that help.
    for (const SimVariant v : {SimVariant::Standard, SimVariant::MixerNotMux}) {
        SCOPED_TRACE(int(v));
        SimMixerCard& card = install(v);
        const auto before = card.state();
        MixerBase m;
        int32_t id = 0;
        m.Initialize(id);
        const auto sel = uint32_t(card.control_id(1, -1, v == SimVariant::Standard ? ct::Mux : ct::Mixer));
        const int32_t mic_item = m.MixerDefinitions()[3][1], line_item = m.MixerDefinitions()[7][1];
        line_sequence(m);
        EXPECT_EQ(card.value(sel, uint32_t(line_item)), 1);
        EXPECT_EQ(card.value(sel, uint32_t(mic_item)), 0);
        // 99 percent of 65535 is 64879.65, and the fraction is dropped.
        EXPECT_EQ(card.value(uint32_t(card.control_id(1, 1, ct::Volume))), 64879);  // 99 %
        mic_sequence(m);
        EXPECT_EQ(card.value(sel, uint32_t(mic_item)), 1);
        EXPECT_EQ(card.value(sel, uint32_t(line_item)), 0);
        m.CloseMixer();
        // The close has to undo the levels as well as the selection: the whole state is compared,
        // not just the controls the sequences touched.
        EXPECT_EQ(card.state(), before);
        EXPECT_EQ(m.hMixer(), 0);
        EXPECT_EQ(card.open_handles(), 0);
        EXPECT_FALSE(m.nControl1.exists(1));
        EXPECT_TRUE(m.nControl1.exists(0));
    }
}

TEST_F(ExpertMixer, TwoChannelControlsKeepTheirBalanceThroughTheCloseWhenOneForAllIsRefused) {
    SimMixerCard& card = install();
    // The card now turns down a write that gives one value for all channels, so a level has to be
    // sent channel by channel. The unequal 1000 and 3000 show whether the close brings back both
    // channels or spreads one value over them.
    card.faults().refuse_uniform = true;
    const auto line = uint32_t(card.control_id(1, 1, ct::Volume));
    card.set_values(line, {1000, 3000});
    const auto before = card.state();
    start();
    line_sequence(mb_);
    EXPECT_EQ(card.values(line), (std::vector<int32_t>{64879, 64879}));
    mb_.CloseMixer();
    EXPECT_EQ(card.state(), before);
}

TEST_F(ExpertMixer, LevelsKeepTheirPercentageAndSwitchesTakeOneAsOn) {
    SimMixerCard& card = install();
    start();
    int32_t one = 1;
    // For a level 1 means one percent: 65535 / 100 is 655.35, written as 655.
    mb_.Set_WAVEoutLevel(one);  // the player's slider at 99
    EXPECT_EQ(card.value(uint32_t(card.control_id(0, 0, ct::Volume))), 655);
    EXPECT_EQ(mb_.Get_WAVEoutLevel(), 1);
    // For a switch the same 1 means on. Taken as one percent of the range 0 to 1 it would come out
    // as 0 and the mute would stay off; read back, 1 out of 1 is 100 percent.
    mb_.Set_MasterMute(one);
    EXPECT_EQ(card.value(uint32_t(card.control_id(0, -1, ct::Mute))), 1);
    EXPECT_EQ(mb_.Get_MasterMute(), 100);
    int32_t zero = 0;
    mb_.Set_MasterMute(zero);
    EXPECT_EQ(card.value(uint32_t(card.control_id(0, -1, ct::Mute))), 0);
    // SetCtrlValue keeps 1 as on: the panel's Test ON.
    int32_t strip = int32_t(card.control_id(0, 1, ct::Volume)), whole = -1;
    mb_.SetCtrlValue(strip, whole, one);
    EXPECT_EQ(card.value(uint32_t(strip)), 65535);
    int32_t nowhere = 500, unset = kNotSet;
    // Writing to a strip that does not exist is passed over, but reading one raises an error, as
    // there is no value to give. An unset item on a strip that does exist reads as -1.
    EXPECT_NO_THROW(mb_.SetCtrlValue(nowhere, whole, one));
    EXPECT_THROW(mb_.GetCtrlValue(nowhere, whole), platform::basic::Error);
    EXPECT_EQ(mb_.GetCtrlValue(strip, unset), -1);
}

TEST_F(ExpertMixer, WritesAreRefusedFromTheStartOfTheClose) {
    SimMixerCard& card = install();
    const auto before = card.state();
    start();
    line_sequence(mb_);
    // A handler that runs while the close lets messages through tries to set a level.
    loop_.post([this] {
        int32_t v = 10;
        mb_.Set_MICinputLevel(v);
        // This goes through the strip's own slider and not through a function of MixerBase, so the
        // strip itself has to refuse the write. A write let through after its values were put back
        // would leave the card changed.
        mb_.nControl1(0).Slider1.user_step(5);
    });
    mb_.CloseMixer();
    EXPECT_EQ(card.state(), before);
    mb_.CloseMixer();  // a second close does nothing
    EXPECT_EQ(mb_.hMixer(), 0);
}

TEST_F(ExpertMixer, TheEndPutsTheCardBackWithoutAClose) {
    SimMixerCard& card = install();
    const auto before = card.state();
    {
        // The inner block ends the mixer without CloseMixer, so its destructor alone has to write
        // the values back and give up the handle while the card is still there to be looked at.
        MixerBase m;
        int32_t id = 0;
        m.Initialize(id);
        mic_sequence(m);
    }
    EXPECT_EQ(card.state(), before);
    EXPECT_EQ(card.open_handles(), 0);
}

TEST_F(ExpertMixer, TablesGrowForLargeCardsAndOnlyIdentifiersUpTo100Open) {
    // 30 destinations of 9 controls: identifiers run to 269.
    std::vector<pm::LayoutControl> controls;
    for (int k = 0; k < 9; ++k) controls.push_back(control(ct::Volume, "Vol " + std::to_string(k), 0, 100));
    install(one_line_layout(controls, 30));
    start();
    // There are 30 x 9 = 270 controls but strips stop at index 100. The tree and the control table
    // go on past that, to the last destination.
    EXPECT_EQ(mb_.LastCtrlIndex(), 100);
    EXPECT_TRUE(mb_.TreeView1.Exists("DEST29"));
    // The walk records the first control of a type on each line.
    EXPECT_EQ(mb_.CtrlInfo().count(29 * 9), 1u);
    // With nine controls to a destination, strip 99 is the first control of destination 99 / 9 =
    // 11.
    EXPECT_EQ(mb_.nControl1(99).CtrlParentLine.get(), 11);
}

// Fixture for the definition page: a standard card, a started mixer and no boxes left from the
// start. Choosing a function in Combo2 fills Text2(0) with its control index and Text2(1) with its
// item, which the buttons then read.
class ExpertPanel : public ExpertMixer {
protected:
    void SetUp() override {
        ExpertMixer::SetUp();
        card_ = &install();
        start();
        boxes_.clear();
    }
    void choose(int32_t f) { mb_.Combo2.ListIndex = f; }
    // Whether the debug trace holds the text as a timed line ("text(seconds)").
    static bool traced(const std::string& text) {
        // The trace adds the time in brackets to a line, so the match is on the line's beginning
        // including the opening bracket; a longer message that merely starts with the same words
        // does not count.
        for (const std::string& line : programstate::state().Fr_DBG.List1().items())
            if (line.rfind(text + "(", 0) == 0) return true;
        return false;
    }
    SimMixerCard* card_ = nullptr;
};

// Any whole number is kept, also one naming a strip or an item this card lacks; only a box
// that holds no whole number, or no function chosen, is refused, in a box and in the trace.
TEST_F(ExpertPanel, SaveDefinitionsKeepsAnyWholeNumberAndTellsWhatItRefuses) {
    const std::string before = read_text(file("ExpMixDf.ini"));
    mb_.Command4.Click();
    EXPECT_EQ(boxes_.last().prompt, "The definition was not saved: choose a function first.");
    EXPECT_TRUE(traced(boxes_.last().prompt));
    choose(7);  // LINE-IN SELECT
    EXPECT_EQ(mb_.Text2(0).Text(), "13");
    EXPECT_EQ(mb_.Text2(1).Text(), "2");
    for (const auto& [control, item] : {std::pair{"abc", "-1"}, {"1.5", "-1"}, {"13", "x"}, {"", "2"}}) {
        SCOPED_TRACE(std::string(control) + " " + item);
        boxes_.clear();
        mb_.Text2(0).Text = control;
        mb_.Text2(1).Text = item;
        mb_.Command4.Click();
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.last().prompt,
                  "The definition of LINE-IN SELECT was not saved: the control number and the item must each be a "
                  "whole number.");
        EXPECT_TRUE(traced(boxes_.last().prompt));
    }
    // Checked after all four refused tries: neither the file nor the definitions in memory may
    // have taken a part of them, such as the valid 13 beside the item "x".
    EXPECT_EQ(read_text(file("ExpMixDf.ini")), before);
    EXPECT_EQ(mb_.MixerDefinitions()[7], (std::array<int32_t, 2>{13, 2}));

    struct Kept {
        const char* control;
        const char* item;
        int32_t stored_control, stored_item;
        const char* state;
    };
    // The state in the grid follows the item alone when a definition is saved: strip 99 and item
    // 4, one past the selector's last item 3, both show "set", and -2 shows "NOT SET!". It is at
    // the next start that stored entries are compared with the card.
    for (const Kept k : {Kept{"99", "-1", 99, -1, "set"}, Kept{"-1", "-1", -1, -1, "set"}, Kept{"13", "4", 13, 4, "set"},
                         Kept{"13", "-2", 13, -2, "NOT SET!"}}) {
        SCOPED_TRACE(std::string(k.control) + " " + k.item);
        boxes_.clear();
        mb_.Text2(0).Text = k.control;
        mb_.Text2(1).Text = k.item;
        mb_.Command4.Click();
        EXPECT_TRUE(boxes_.shown().empty());
        EXPECT_EQ(mb_.MixerDefinitions()[7], (std::array<int32_t, 2>{k.stored_control, k.stored_item}));
        EXPECT_EQ(mb_.Grid1.TextMatrix(8, 1), k.control);
        EXPECT_EQ(mb_.Grid1.TextMatrix(8, 3), k.state);
        const std::string bytes = read_text(file("ExpMixDf.ini"));
        ASSERT_EQ(bytes.size(), 128u);
        EXPECT_EQ(*definitions_from_bytes({bytes.begin(), bytes.end()}), mb_.MixerDefinitions());
    }
}

TEST_F(ExpertPanel, AFailedSaveSaysSoAndKeepsTheDefinitionForTheRun) {
    fs::remove(file("ExpMixDf.ini"));
    // A directory under the file's name makes the write fail without touching access rights. The
    // new item still counts in memory for this run.
    fs::create_directory(file("ExpMixDf.ini"));
    choose(7);
    mb_.Text2(1).Text = "1";
    mb_.Command4.Click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.last().prompt.find("could not be saved"), std::string::npos);
    EXPECT_EQ(mb_.MixerDefinitions()[7][1], 1);
}

TEST_F(ExpertPanel, GridDoubleClickChoosesTheFunction) {
    // Row 3 is function 2, as the first row holds the headings.
    mb_.Grid1.user_dbl_click_cell(3, 1);
    EXPECT_EQ(mb_.Combo2.ListIndex(), 2);
    EXPECT_EQ(mb_.Combo2.Text(), "MIC. Input Level");
    EXPECT_EQ(mb_.Text2(0).Text(), std::to_string(card_->control_id(1, 0, ct::Volume)));
    EXPECT_EQ(mb_.Text2(1).Text(), "-1");
}

// Each box is read for its leading number, 0 when it has none, rounded half to even.
TEST_F(ExpertPanel, TestButtonsSwitchTheStripOfTheBoxesLeadingNumbers) {
    struct Case {
        const char* control;
        const char* item;
        uint32_t strip;
    };
    // Halves go to the even neighbour: 3.5 gives strip 4 and 2.5 gives strip 2. An item box that
    // is empty or holds "x" reads as 0, which does no harm here because strips 2 and 6 are plain
    // controls and are set as a whole.
    for (const Case c : {Case{"5", "-1", 5}, Case{"abc", "-1", 0}, Case{"2abc", "-1", 2}, Case{"3.5", "-1", 4},
                         Case{"2.5", "", 2}, Case{"6", "x", 6}}) {
        SCOPED_TRACE(std::string(c.control) + " " + c.item);
        mb_.Text2(0).Text = c.control;
        mb_.Text2(1).Text = c.item;
        // The expected value is the strip's own maximum, so the same check serves a mute (1) and a
        // volume (65535).
        const int32_t top = mb_.nControl1(int16_t(c.strip)).mix_ctrl().lMaximum;
        mb_.Command6(1).Click();
        EXPECT_EQ(card_->value(c.strip), top);
        mb_.Command6(0).Click();
        EXPECT_EQ(card_->value(c.strip), 0);
    }
    // A strip the card lacks is not written.
    mb_.Text2(0).Text = "99";
    mb_.Text2(1).Text = "-1";
    const auto before = card_->state();
    mb_.Command6(1).Click();
    EXPECT_EQ(card_->state(), before);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ExpertPanel, RestoreDefaultsReplacesTheFileOrLeavesTheOldOne) {
    mb_.Combo2.ListIndex = 7;
    // Saving -2 first unsets the function, so the answer No can be seen to leave it so and the
    // answer Yes to bring back item 2.
    mb_.Text2(1).Text = "-2";
    mb_.Command4.Click();
    boxes_.answer(platform::ui::msgbox::No);
    mb_.Command5.Click();
    EXPECT_EQ(mb_.MixerDefinitions()[7][1], -2);

    boxes_.answer(platform::ui::msgbox::Yes);
    mb_.Command5.Click();
    EXPECT_EQ(mb_.MixerDefinitions()[7][1], 2);
    EXPECT_EQ(mb_.Grid1.TextMatrix(8, 3), "set");
    // The file holds the sixteen control indexes first, 64 bytes, and then the items. Slot 7's
    // item is at 64 + 7 x 4 = 92, low byte first.
    EXPECT_EQ(read_text(file("ExpMixDf.ini")).substr(64 + 7 * 4, 4), std::string("\x02\0\0\0", 4));

    // What stands where the file goes and cannot be replaced stays, and the user hears why.
    fs::remove(file("ExpMixDf.ini"));
    fs::create_directory(file("ExpMixDf.ini"));
    // An empty directory could simply be removed to make room for the file; with something in it,
    // it stays.
    write_bytes("ExpMixDf.ini/keep", "x");
    boxes_.clear();
    boxes_.answer(platform::ui::msgbox::Yes);
    mb_.Command5.Click();
    EXPECT_TRUE(fs::exists(file("ExpMixDf.ini/keep")));
    // Two boxes: the question whether to restore, then the message that the save failed.
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_NE(boxes_.last().prompt.find("could not be saved"), std::string::npos);
}

TEST_F(ExpertPanel, TheExportWritesTheHeadingTheListAndTheSetting) {
    write_bytes("MixerDebugInfo.txt", "old");
    boxes_.answer(platform::ui::msgbox::No);
    mb_.Command3.Click();
    EXPECT_EQ(read_text(file("MixerDebugInfo.txt")), "old");

    boxes_.answer(platform::ui::msgbox::Yes);
    mb_.Command3.Click();
    EXPECT_EQ(boxes_.last().prompt, "Support file created.");
    const std::string text = read_text(file("MixerDebugInfo.txt"));
    size_t lines = 0;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    // One heading, the source list, two lines that lead into the settings, and one line for each
    // of the thirteen functions.
    EXPECT_EQ(lines, size_t(1 + mb_.List1.ListCount() + 2 + 13));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), mb_.Label1.Caption());
    EXPECT_NE(text.find("--  Current Setting  --\r\nControl: Master Volume   ::: > Source Id:0 /Item:-1\r\n"),
              std::string::npos);

    fs::remove(file("MixerDebugInfo.txt"));
    fs::create_directory(file("MixerDebugInfo.txt"));
    boxes_.answer(platform::ui::msgbox::Yes);
    mb_.Command3.Click();
    EXPECT_NE(boxes_.last().prompt.find("could not be written"), std::string::npos);
}

TEST_F(ExpertPanel, PagesAndLookUps) {
    // The pages are visited out of order, so each step also shows that the page left behind is
    // hidden again.
    mb_.TabStrip1.Select(2);
    EXPECT_TRUE(mb_.TreeView1.Visible());
    mb_.TabStrip1.Select(4);
    EXPECT_FALSE(mb_.TreeView1.Visible());
    EXPECT_TRUE(mb_.Picture4.Visible());
    mb_.TabStrip1.Select(3);
    EXPECT_TRUE(mb_.Picture3.Visible());
    EXPECT_FALSE(mb_.Picture4.Visible());
    mb_.TabStrip1.Select(1);
    EXPECT_FALSE(mb_.Picture3.Visible());
    EXPECT_EQ(mb_.Combo1(0).ListCount(), 30);
    mb_.Combo1(2).ListIndex = 15;  // MUX
    EXPECT_EQ(mb_.Label5(2).Caption(), std::to_string(int32_t(ct::Mux)));
    // Text that is not in the list has no type number, so the label is emptied and does not keep
    // the number of an earlier choice.
    mb_.Combo1(0).user_edit("nothing of the list");
    EXPECT_EQ(mb_.Label5(0).Caption(), "");
}

}  // namespace
}  // namespace mixer::test
