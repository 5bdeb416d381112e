// The online analysis component: carries the line monitor, the scan and Vorn analysis
// controls and the settings for the segmenter library; takes in every talk segment,
// calibrates on the subject's channel and scores, and reports each result by event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/scan_buffer.h"
#include "analysis/vorn_tech.h"
#include "live/calibration_table.h"
#include "live/line_mon.h"
#include "live/segment_scorer.h"
#include "platform/basic/variant.h"
#include "platform/component/component.h"
#include "platform/component/event.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_array.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/resize_control.h"
#include "platform/ui/text_box.h"

namespace live {

using platform::basic::Variant;
using platform::basic::VariantArray;

// Codes of the component's own start reports (OnlineError "<code> <text>" and StartOnline's
// result). Line monitor codes pass through unchanged.
namespace online_error {
constexpr int32_t LineInUse = 1006;  // the line monitor answered "ERR! In use!"
}

class VelOnlineCompb : public platform::component::Component, private ScorerHost {
public:
    // The two shared libraries' functions the component calls.
    struct Libraries {
        std::function<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> onlineInit;
        std::function<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> onlineChange;
        std::function<void(double)> set_vorn;
    };
    // Bound by library and function name at their first call.
    static Libraries bound_libraries();

    // The program's component: its line monitor captures through a DuoWav control.
    VelOnlineCompb();
    explicit VelOnlineCompb(std::unique_ptr<WaveIn> capture, Libraries libraries = bound_libraries());
    ~VelOnlineCompb() override;

    // Members.
    Variant AddBuferM2(std::vector<uint8_t>& buffer, int32_t& BufSize);
    Variant AddBufer(std::vector<uint8_t>& buffer, int32_t& BufSize);
    Variant Get_Cal_vals(VariantArray& Cals);
    void get_VornMsgs(Variant& MSGx1, Variant& MSGx2, Variant& MSGx3, Variant& MSGx4);
    Variant Initalize(Variant& LeftRed, Variant& RightRed, Variant& LeftOFF, Variant& RightOFF, Variant& LeftBG,
                      Variant& RightBG, double& vorn, Variant& PrefLeftKey, bool& USEvorn);
    Variant CloseOnline();
    Variant SetParms(Variant& LeftRed, Variant& RightRed, Variant& LeftOFF, Variant& RightOFF, Variant& LeftBG,
                     Variant& RightBG, double& vorn, Variant& PrefLeftKey);
    Variant StartOnline(int32_t& buffSize, std::string& RecFileName);
    void SetMethod2(bool& SetAs);
    const std::string& RecordFileName() const { return record_file_name_; }
    void set_RecordFileName(const std::string& name);
    bool mute() const { return mute_; }
    void set_mute(bool value);
    Variant StartMonitorLine();
    Variant StopLineMonitor();
    bool MonitoringLine() const { return monitoring_line_; }
    // Always refused: 382 in design mode, 393 at run time.
    void set_MonitoringLine(bool value);

    // Events.
    platform::component::Event<> CallDetected;
    platform::component::Event<Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&,
                               Variant&, Variant&, Variant&, Variant&, std::vector<uint8_t>&, int32_t&, int32_t&>
        SegmentDetected8;
    platform::component::Event<Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&,
                               Variant&, Variant&, Variant&, Variant&, std::vector<int16_t>&, int32_t&, int32_t&>
        SegmentDetected;
    platform::component::Event<Variant&> CalibrationEndded;
    platform::component::Event<std::string&> OnlineError;
    platform::component::Event<Variant&> LineIdle;

    void InitProperties() override;
    void ReadProperties(const platform::component::PropertyBag& bag) override;
    void WriteProperties(platform::component::PropertyBag& bag) const override;

    // Contained controls.
    LineMon LineMon1;
    analysis::ScanBuffer ScanBuffer1;
    analysis::VornTech VornTech1;

    // The panel.
    platform::ui::PictureBox Face{"VelOnlineComp1"};
    platform::ui::Label& Title;
    platform::ui::PictureBox& PIC_Scrn;
    platform::ui::Frame& Frame1;  // "Analyse"
    platform::ui::CommandButton& open;
    platform::ui::CommandButton& close;
    platform::ui::Frame& Frame2;  // "Configuration"
    platform::ui::FlexGrid& setval;
    platform::ui::TextBox& tconfig;
    platform::ui::Label& lconfig;
    platform::ui::TextBox& bufferSize;
    platform::ui::Label& Label33;
    platform::ui::CheckBox& prefer;
    platform::ui::CommandButton& init;
    platform::ui::CheckBox& Check3;  // "Use Vorn"
    platform::ui::CheckBox& Check1;  // "Draw Waves": each segment's samples in PIC_W
    platform::ui::CheckBox& Check2;  // "Use method B"
    platform::ui::Label& Lbl_MSGx;  // the component's status line, not the main window's LBL_MSGx
    platform::ui::Label& Label4;  // the scorer's last percentages, "EXC:… COG:… STR:…"
    platform::ui::Label& Label3;  // whose segment came last: "Subject" or "Tester! "
    platform::ui::Label& Label2;  // the last segment's length in samples
    platform::ui::Label& lbspt;
    platform::ui::Label& lbspj;
    platform::ui::Label& lbjq;
    platform::ui::Label& lbavg;
    platform::ui::Label& lbsos;
    platform::ui::Label& lblj;
    platform::ui::ControlArray<platform::ui::Label> Lbl_DMSG{Face, "Lbl_DMSG"};
    platform::ui::PictureBox& PIC_W;
    platform::ui::CommandButton& CMD_START;
    // Scales the panel's controls, and those of the panels on it, with the panel from its
    // design size.
    platform::ui::ReSize& ReSize1() { return *resize_; }
    static constexpr float kDesignWidth = 10080, kDesignHeight = 8640;

    // The calibration table and the tested-buffer count, for the host's tests.
    const CalibrationTable& calibration() const { return table_; }
    int32_t BufTestCount() const { return buf_test_count_; }
    int32_t BufferBytes() const { return buffer_bytes_; }

private:
    // Handlers of LineMon1's events.
    void BufferReady8(int32_t& BufSize, std::vector<uint8_t>& BufData, Variant& SideFlag, int32_t& MaxVolume);
    void line_idle(int32_t& IdleTime);

    // The init button: sends the grid to the segmenter library.
    void send_settings();
    void fill_cells(const Variant& LeftRed, const Variant& RightRed, const Variant& LeftOFF, const Variant& RightOFF,
                    const Variant& LeftBG, const Variant& RightBG);
    void set_prefer(const Variant& PrefLeftKey);
    void raise_online_error(int32_t code, const std::string& text);
    void lay_out();

    // ScorerHost.
    void trace(const std::string& text) override;
    void set_status(const std::string& caption) override;
    void set_state(const std::string& caption) override;
    void calibration_endded(int16_t channel) override;
    void segment_scored(const ScoredSegment& r) override;

    platform::ui::ReSize* resize_ = nullptr;
    Libraries libs_;
    CalibrationTable table_;
    SegmentScorer scorer_{table_, *this};
    int32_t buf_test_count_ = 0;
    int32_t buffer_bytes_ = 0;
    int32_t bg_left_ = 4, bg_right_ = 4;
    bool monitoring_line_ = false;
    bool mute_ = false;
    std::string record_file_name_;
    // The segment being scored, for the scorer's report.
    std::vector<uint8_t>* scoring_data_ = nullptr;
    int32_t scoring_length_ = 0;
};

}  // namespace live
