#include "mixer/mmixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "libs/qmixer/qmixer_binding.h"
#include "mixer/mixer_window.h"
#include "mixer/simple_mixer_settings.h"
#include "mixer/tests/mixer_fixture.h"
#include "platform/component/shared_library.h"

namespace mixer::test {
namespace {

namespace ct = pm::control;
namespace fs = std::filesystem;

fs::path bin_dir() {
    if (const char* dir = std::getenv("QV_BIN_DIR")) return dir;
    return platform::component::executable_folder().parent_path() / "bin";
}

// Source indexes of the standard simulated card.
constexpr int32_t kPlayWave = 0, kPlayLine = 3, kPlayMic = 4;
constexpr int32_t kRecMic = 0, kRecLine = 1;

class SimpleMixer : public MixerTest {
protected:
    // The mixer library is found in the build's bin folder; once bound it stays loaded.
    static void SetUpTestSuite() {
        platform::basic::set_program_folder(bin_dir());
        libs::qmixer::bound::qmixerDebug.pointer();
        libs::qmixer::bound::qmixerSrcVolume.pointer();
        platform::basic::set_program_folder({});
    }
    void TearDown() override {
        reset_fr_mmixer();
        MixerTest::TearDown();
    }
    static int32_t id(const SimMixerCard& c, uint32_t d, int32_t s, uint32_t type) {
        return int32_t(c.control_id(d, s, type));
    }
    static int32_t volume(const SimMixerCard& c, uint32_t d, int32_t s) {
        return c.value(uint32_t(id(c, d, s, ct::Volume)));
    }
    static int32_t mute(const SimMixerCard& c, uint32_t d, int32_t s) {
        return c.value(uint32_t(id(c, d, s, ct::Mute)));
    }
    // The recording selector's selected items.
    static std::vector<int32_t> selected(const SimMixerCard& c) { return c.values(uint32_t(id(c, 1, -1, ct::Mux))); }
    static int32_t pct(int32_t p) { return int32_t(int64_t{65535} * p / 100); }
    std::string settings_text(const std::vector<std::string>& lines) {
        std::string t;
        for (const auto& l : lines) t += l + "\r\n";
        return t;
    }
    std::vector<std::string> default_lines() {
        std::vector<std::string> l = {"0", "1"};
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < 10; ++i) l.push_back(std::to_string(i));
        l.push_back(" 0 ");
        return l;
    }

    MMixer mm_;
};

TEST_F(SimpleMixer, StartUpPlayerAndShutDownLeaveTheCardAsItWas) {
    SimMixerCard& card = install();
    card.set_values(uint32_t(id(card, 0, kPlayMic, ct::Mute)), {1});  // muted before the program started
    const auto before = card.state();
    MixerWindow& w = FR_MMixer();
    w.Hide();  // the main window's load creates it hidden
    EXPECT_EQ(UseMixerBase(), 0);
    EXPECT_TRUE(w.MMixer1().Visible());
    EXPECT_EQ(w.load_failure(), "");
    EXPECT_EQ(mute(card, 0, -1), 1);  // the speakers are muted from start-up
    int32_t v = 100;
    w.MMixer1().SetLineInVol(v);
    v = 99;
    w.MMixer1().SetLineInVol(v);  // the phone button
    EXPECT_EQ(volume(card, 1, kRecLine), pct(99));
    EXPECT_EQ(selected(card), (std::vector<int32_t>{0, 0, 1, 0}));  // line alone
    EXPECT_EQ(w.mmixer().RC.Caption(), "OK");
    EXPECT_EQ(w.mmixer().Check1(2).Value(), 1);
    EXPECT_EQ(mute(card, 0, -1), 1);

    v = 70;
    w.MMixer1().SetWavePlayVol(v);  // the player's slider at 30
    EXPECT_EQ(volume(card, 0, kPlayWave), pct(70));
    for (int32_t s = 0; s < 5; ++s) EXPECT_EQ(mute(card, 0, s), s == kPlayWave ? 0 : 1) << s;
    EXPECT_EQ(volume(card, 0, -1), 65535);
    EXPECT_EQ(mute(card, 0, -1), 0);
    EXPECT_EQ(w.mmixer().Check2(8).Value(), 0);
    EXPECT_EQ(w.mmixer().Check2(3).Value(), 1);

    // The close box hides; the menu shows it again unchanged.
    EXPECT_FALSE(w.unload(platform::ui::unloadmode::FormControlMenu));
    w.Show();
    EXPECT_EQ(w.mmixer().PScroll1(8).Value(), 30);
    EXPECT_EQ(w.mmixer().VScroll1(2).Value(), 1);

    w.Caption = MixerWindow::kRestoreCaption;
    EXPECT_TRUE(w.unload());
    EXPECT_EQ(card.state(), before);
    EXPECT_EQ(mute(card, 0, kPlayMic), 1);  // still muted, as the user had it
    EXPECT_FALSE(fs::exists(file(pm::kRestoreFileName)));
}

TEST_F(SimpleMixer, ARunEndedWithoutShutDownIsPutBackAtTheNextStart) {
    SimMixerCard& card = install();
    const auto before = card.state();
    FR_MMixer().Hide();
    int32_t v = 99;
    FR_MMixer().MMixer1().SetLineInVol(v);
    EXPECT_NE(card.state(), before);
    ASSERT_TRUE(fs::exists(file(pm::kRestoreFileName)));
    reset_fr_mmixer();  // killed: no unload

    // The next start leaves the mixer alone (override on), so what it shows is the put-back.
    auto lines = default_lines();
    lines[22] = " 1 ";
    write_bytes(kSimpleSettingsFileName, settings_text(lines));
    FR_MMixer().Hide();
    EXPECT_EQ(card.state(), before);
    EXPECT_GT(FR_MMixer().last_put_back().restored, 0);
    EXPECT_NE(FR_MMixer().load_failure().find("were put back"), std::string::npos);
}

TEST_F(SimpleMixer, ARestoreFileOfAnotherCardIsSkippedAndSaidSo) {
    install();
    FR_MMixer().Hide();
    int32_t v = 99;
    FR_MMixer().MMixer1().SetLineInVol(v);
    reset_fr_mmixer();
    system_ = std::make_unique<SimMixerSystem>();
    system_->add_card(pm::sim::sim_layout(SimVariant::Standard, "Another Card"));
    pm::set_mixer_system(system_.get());
    FR_MMixer().Hide();
    EXPECT_GT(FR_MMixer().last_put_back().other_card, 0);
    EXPECT_NE(FR_MMixer().load_failure().find("another sound card"), std::string::npos);
}

TEST_F(SimpleMixer, MembersClampTheirVolumeAndAlwaysApplyTheTarget) {
    struct Case {
        const char* what;
        int start_position;  // of the microphone slider
        int32_t argument;
        int32_t volume;      // of the microphone afterwards, percent
    };
    for (const Case c : {Case{"relative", 50, -10, 40}, Case{"relative below 0", 95, -10, 0},
                         Case{"above 100", 0, 120, 100}, Case{"at the intermediate", 11, 89, 89},
                         Case{"plain", 0, 30, 30}}) {
        SCOPED_TRACE(c.what);
        SimMixerCard& card = install();
        MMixer m;
        m.VScroll1(3).Value = c.start_position;
        m.RC.Caption = "";
        int32_t v = c.argument;
        m.SetMICinVol(v);
        EXPECT_EQ(volume(card, 1, kRecMic), pct(c.volume));
        EXPECT_EQ(m.VScroll1(3).Value(), 100 - c.volume);
        EXPECT_EQ(m.RC.Caption(), "OK");
        EXPECT_EQ(selected(card), (std::vector<int32_t>{0, 0, 0, 1}));  // the microphone alone
    }
    SimMixerCard& card = install();
    int32_t v = 120;
    mm_.SetWavePlayVol(v);
    EXPECT_EQ(volume(card, 0, kPlayWave), 65535);
    EXPECT_EQ(mm_.PScroll1(8).Value(), 0);
}

TEST_F(SimpleMixer, TheOverrideCallsNothing) {
    SimMixerCard& card = install();
    auto lines = default_lines();
    lines[22] = " 1 ";
    write_bytes(kSimpleSettingsFileName, settings_text(lines));
    mm_.init();
    EXPECT_EQ(mm_.Check3.Value(), 1);
    EXPECT_EQ(mm_.Label3.Caption(), MMixer::kUserSetting);
    EXPECT_EQ(mm_.VScroll1(0).Value(), 100);  // the sliders still move
    const uint32_t writes = card.writes();
    int32_t v = 50;
    int16_t on = -1;
    mm_.SetLineInVol(v);
    mm_.SetMICinVol(v);
    mm_.SetSPEAKERinVol(v);
    mm_.SetWavePlayVol(v);
    mm_.SetMasterVolume(v, on);
    mm_.MutaeAll();
    mm_.UnMutaeAll();
    mm_.PScroll1(1).Value = 40;
    EXPECT_EQ(card.writes(), writes);
    EXPECT_EQ(mm_.RC.Caption(), "");
    EXPECT_EQ(v, 50);
    mm_.Command3.Click();  // the diagnostics still run
    EXPECT_TRUE(fs::exists(file("qmixer.log")));
    EXPECT_NE(mm_.RTBmixerDiag.Text().find("Simulated Mixer"), std::string::npos);
}

TEST_F(SimpleMixer, TheSettingsFileIsReadWrittenWholeAndCheckedValueByValue) {
    install();
    // None, or a file under 5 bytes: the defaults.
    write_bytes(kSimpleSettingsFileName, "1\r\n2");
    mm_.init();
    EXPECT_EQ(mm_.Label3.Caption(), MMixer::kDefaultSetting);
    EXPECT_EQ(mm_.Txt_Dest(4).Text(), "4");

    mm_.Command1.Click();
    EXPECT_EQ(read_text(file(kSimpleSettingsFileName)), settings_text(default_lines()));

    auto lines = default_lines();
    lines[0] = "7, comment";  // two fields: every later value moves on by one
    lines[5] = "junk";        // now Txt_Dest(4)'s
    lines[14] = " 12 ";       // now Txt_pDest(3)'s
    lines.resize(20);         // cut short
    write_bytes(kSimpleSettingsFileName, settings_text(lines));
    MMixer m;
    m.init();
    EXPECT_EQ(m.TXT_RECdest.Text(), "7");
    EXPECT_EQ(m.Txt_VOLdest.Text(), "1");  // "comment" is no kind: the default
    EXPECT_EQ(m.Txt_Dest(0).Text(), "1");  // line 2's value
    EXPECT_EQ(m.Txt_Dest(3).Text(), "2");
    EXPECT_EQ(m.Txt_Dest(4).Text(), "4");
    EXPECT_EQ(m.Txt_pDest(3).Text(), "12");
    EXPECT_EQ(m.Txt_pDest(9).Text(), "9");
    EXPECT_NE(m.Label3.Caption().find("incomplete"), std::string::npos);

    m.Txt_Dest(5).Text = "x";
    const std::string saved = read_text(file(kSimpleSettingsFileName));
    m.Command1.Click();
    EXPECT_NE(boxes_.last().prompt.find("whole numbers only"), std::string::npos);
    EXPECT_EQ(read_text(file(kSimpleSettingsFileName)), saved);
    // A slider over a kind that is no number fails without raising.
    m.VScroll1(5).Value = 20;
    EXPECT_EQ(m.RC.Caption(), "FAIL");
    EXPECT_EQ(m.Txt_Dest(2).user_key_press('a'), 0);
    EXPECT_EQ(m.Txt_Dest(2).user_key_press('7'), '7');
}

// A field ends at the end of its line or at a comma, blanks around it dropped.
TEST(SimpleMixerSettingsFile, FieldsEndAtALineEndOrAComma) {
    auto read = [](const std::string& text) {
        return *simple_settings_from_bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    };
    std::string text = " 4 , 5\r\n";
    for (int n = 0; n < 20; ++n) text += std::to_string(n % 10) + "\r\n";
    text += " 1 \r\n";
    const SimpleMixerSettings s = read(text);
    EXPECT_EQ(s.kinds[0], 4);
    EXPECT_EQ(s.kinds[1], 5);
    EXPECT_EQ(s.kinds[2], 0);   // the second line's value is the first recording source's
    EXPECT_EQ(s.kinds[21], 9);
    EXPECT_EQ(s.override_value, 1);
    EXPECT_TRUE(s.complete());

    // Commas on every line: "0,,1" is three fields, the middle one empty (no kind).
    const SimpleMixerSettings t = read("0,,1\r\n2,3\r\n");
    EXPECT_EQ(t.kinds[0], 0);
    EXPECT_FALSE(t.kinds[1]);
    EXPECT_EQ(t.kinds[2], 1);
    EXPECT_EQ(t.kinds[3], 2);
    EXPECT_EQ(t.kinds[4], 3);
    EXPECT_FALSE(t.kinds[5]);
}

// A number too large for any type is no kind: the rest of the file still loads, and a box
// holding one is refused by "Save Setting" without an error escaping.
TEST_F(SimpleMixer, ANumberTooLargeIsNoKind) {
    install();
    auto lines = default_lines();
    lines[0] = "77e400";
    lines[3] = "5";  // Txt_Dest(1)
    write_bytes(kSimpleSettingsFileName, settings_text(lines));
    mm_.init();
    EXPECT_EQ(mm_.TXT_RECdest.Text(), "0");
    EXPECT_EQ(mm_.Txt_Dest(1).Text(), "5");
    EXPECT_NE(mm_.Label3.Caption().find("incomplete"), std::string::npos);
    mm_.Txt_Dest(4).Text = "1e999";
    EXPECT_NO_THROW(mm_.Command1.Click());
    EXPECT_NE(boxes_.last().prompt.find("whole numbers only"), std::string::npos);
}

TEST_F(SimpleMixer, TheLineSlotFallsBackToTheAuxiliaryInputOnlyWhenThatWorks) {
    SimMixerCard& card = install(SimVariant::AuxNoLine);
    int32_t v = 99;
    mm_.SetLineInVol(v);
    EXPECT_EQ(v, 99);
    EXPECT_EQ(mm_.Txt_Dest(2).Text(), "9");
    EXPECT_EQ(mm_.Txt_Dest(9).Text(), "2");
    const std::string saved = read_text(file(kSimpleSettingsFileName));
    EXPECT_EQ(saved.substr(0, 9), "0\r\n1\r\n0\r\n");
    EXPECT_NE(saved.find("\r\n9\r\n3\r\n"), std::string::npos);
    EXPECT_EQ(mm_.RC.Caption(), "OK");
    EXPECT_EQ(volume(card, 1, 2), pct(99));  // the auxiliary input

    // A card with neither a line nor an auxiliary input: -1, the boxes back, no file.
    pm::MixerLayout layout;
    layout.caps.szPname = "Mic Only";
    for (const uint32_t type : {pm::component::DstSpeakers, pm::component::DstWaveIn}) {
        pm::LayoutDestination d;
        d.line.line.dwComponentType = type;
        d.line.line.szName = d.line.line.szShortName = type == pm::component::DstWaveIn ? "Recording" : "Speakers";
        d.line.line.cChannels = 2;
        pm::LayoutLine mic;
        mic.line.dwComponentType = pm::component::SrcMicrophone;
        mic.line.szName = mic.line.szShortName = "Mic";
        mic.line.cChannels = 1;
        mic.controls = {control(ct::Volume, "Mic Volume", 0, 65535), control(ct::Mute, "Mic Mute", 0, 1)};
        d.sources.push_back(mic);
        layout.destinations.push_back(d);
    }
    pm::finish_layout(layout);
    install(layout);
    fs::remove(file(kSimpleSettingsFileName));
    MMixer m;
    v = 99;
    m.SetLineInVol(v);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(m.RC.Caption(), "FAIL");
    EXPECT_EQ(m.Txt_Dest(2).Text(), "2");
    EXPECT_EQ(m.Txt_Dest(9).Text(), "9");
    EXPECT_FALSE(fs::exists(file(kSimpleSettingsFileName)));
    EXPECT_EQ(m.Check1(2).Value(), 0);
}

TEST_F(SimpleMixer, TheExpertMixerIsChosenByItsFileAndAClosedDeviceIsSaidOnTheStatusLine) {
    SimMixerCard& card = install();
    write_bytes("ExpMixDf.ini", "ab");
    const auto before = card.state();
    FR_MMixer().Hide();
    EXPECT_EQ(UseMixerBase(), -1);
    EXPECT_FALSE(FR_MMixer().MMixer1().Visible());
    EXPECT_EQ(FR_MMixer().load_failure(), "");
    EXPECT_EQ(FR_MMixer().mixer_base().LastCtrlIndex(), int32_t(card.state().size()) - 1);
    int32_t level = 99, off = 0, on = 1;
    FR_MMixer().MixerBase1().Set_LINEinputLevel(level);
    FR_MMixer().MixerBase1().Set_MICselect(off);
    FR_MMixer().MixerBase1().Set_LINEselect(on);
    FR_MMixer().Caption = "X";
    FR_MMixer().unload();
    EXPECT_EQ(card.state(), before);

    reset_fr_mmixer();
    install().faults().refuse_open = true;
    FR_MMixer().Hide();
    EXPECT_EQ(UseMixerBase(), -1);
    EXPECT_NE(FR_MMixer().load_failure().find("could not open mixer device 0"), std::string::npos);
}

}  // namespace
}  // namespace mixer::test
