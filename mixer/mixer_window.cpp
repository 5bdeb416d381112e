#include "mixer/mixer_window.h"

#include <filesystem>
#include <memory>

#include "mixer/put_back_note.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"

namespace mixer {

namespace {

// The window is owned here, the two implementations are not: whoever installs them must keep them
// alive as long as the window.
struct Installed {
    SimpleMixerFace* simple = nullptr;
    ExpertMixerFace* expert = nullptr;
    std::unique_ptr<MixerWindow> window;
};

Installed& installed() {
    static Installed i;
    return i;
}

// The size of the expert mixer's definitions file; a missing file counts as 0.
uintmax_t definitions_size() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(platform::basic::program_folder() / "ExpMixDf.ini", ec);
    // On failure file_size returns the largest uintmax_t, which would pass for a big file and
    // choose the expert mixer, so the error code decides.
    return ec ? 0 : size;
}

}  // namespace

MixerWindow::MixerWindow(SimpleMixerFace* simple, ExpertMixerFace* expert)
    : Form("FR_MMixer"),
      mixer_base_(add<MixerBase>("MixerBase1")),
      Command1(add<platform::ui::CommandButton>("Command1")),
      Command2(add<platform::ui::CommandButton>("Command2")),
      Command3(add<platform::ui::CommandButton>("Command3")),
      Command4(add<platform::ui::CommandButton>("Command4")),
      mmixer_(add<MMixer>("MMixer1")),
      simple_(simple ? *simple : static_cast<SimpleMixerFace&>(mmixer_)),
      expert_(expert ? *expert : static_cast<ExpertMixerFace&>(mixer_base_)) {
    Caption = kCaption;
    BorderStyle = 1;
    MaxButton = false;
    MinButton = false;
    Width = 10080 + 2 * kFrameTwips;
    // The client height of 4665 ends above the buttons, whose top is at 4770.
    Height = 4665 + 2 * kFrameTwips + kTitleTwips;
    mmixer_.Move(30, 60, 10035, 4455);
    mixer_base_.Move(60, 30, 9975, 4485);
    struct ButtonPlace {
        platform::ui::CommandButton& button;
        float left;
        const char* caption;
    };
    for (const ButtonPlace& b : {ButtonPlace{Command4, 6960, "Mute All"}, ButtonPlace{Command3, 5040, "Set Play-Wave"},
                                 ButtonPlace{Command2, 3150, "Set Line In"}, ButtonPlace{Command1, 1230, "Set Mic"}}) {
        b.button.Move(b.left, 4770, 1815, 495);
        b.button.Caption = b.caption;
    }
    // The setters take a reference and may write to it, so each click passes a fresh local and
    // drops what comes back.
    Command1.Click.connect([this] {
        int32_t v = 70;
        simple_.Visible() ? simple_.SetMICinVol(v) : expert_.Set_MICinputLevel(v);
    });
    Command2.Click.connect([this] {
        int32_t v = 70;
        simple_.Visible() ? simple_.SetLineInVol(v) : expert_.Set_LINEinputLevel(v);
    });
    Command3.Click.connect([this] {
        int32_t v = 70;
        simple_.Visible() ? simple_.SetWavePlayVol(v) : expert_.Set_WAVEoutLevel(v);
    });
    Command4.Click.connect([this] {
        int32_t v = 1;
        simple_.Visible() ? simple_.MutaeAll() : expert_.Set_MasterMute(v);
    });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
}

void MixerWindow::put_back_earlier_run() {
    namespace pm = platform::mixer;
    const auto file = platform::basic::program_folder() / pm::kRestoreFileName;
    // The earlier run's file is dealt with before the same path is given to the new record. The
    // note is made at once because Form_Unload later overwrites put_back_.
    put_back_ = pm::put_back_from_file(file);
    put_back_note_ = put_back_note_text(put_back_);
    // From here on every control the program changes is kept, so that shut-down (or the
    // next start, after a crash) can put it back.
    pm::start_restore_record(file);
}

void MixerWindow::Form_Load() {
    platform::basic::ResumeNext rn;
    put_back_note_.clear();
    restore_failure_.clear();
    rn.step([&] { put_back_earlier_run(); });
    // Drops an error of the put-back, so that it is not reported below as a failed set-up.
    rn.clear();
    uintmax_t size = 0;
    rn.step([&] { size = definitions_size(); });
    // Should the size step fail, size is still 0 and the simple mixer is chosen.
    if (size < 2) {
        // init() comes first because it reads the saved destination number and override setting
        // that the simple mixer's mute depends on.
        rn.step([&] { simple_.init(); });
        rn.step([&] { simple_.MutaeAll(); });
        UseMixerBase() = 0;
    } else {
        // Hiding is part of the choice: the buttons and Form_Unload ask Visible(), not
        // UseMixerBase().
        rn.step([&] { simple_.set_Visible(false); });
        rn.step([&] {
            int32_t device = 0;
            expert_.Initialize(device);
        });
        UseMixerBase() = -1;
    }
    std::string failure;
    if (rn.last_error() != 0) failure = "The sound mixer could not be set up: " + rn.last_error_text();
    if (UseMixerBase() == -1 && !expert_.open_problem().empty())
        failure += (failure.empty() ? "" : " ") + std::string("The sound mixer could not be set up: ") + expert_.open_problem();
    setup_failure_ = failure;
    // The load's first changes to the card wrote the restore file: without it a crash would
    // leave the card as this run set it.
    if (const std::string problem = platform::mixer::restore_record_problem(); !problem.empty())
        restore_failure_ = platform::mixer::restore_problem_message(problem);
}

std::string MixerWindow::load_failure() const {
    std::string all;
    for (const std::string* part : {&put_back_note_, &setup_failure_, &restore_failure_})
        if (!part->empty()) all += (all.empty() ? "" : " ") + *part;
    return all;
}

void MixerWindow::Form_Unload(int16_t& cancel) {
    if (Caption() != kRestoreCaption) {
        cancel = 1;
        Hide();
        return;
    }
    // The active implementation's own step first; then whatever this run changed on the card
    // is put back, exactly and on every channel.
    struct PutBackAtEnd {
        platform::mixer::PutBack& out;
        // Being a destructor, this runs after the active mixer's own step and also when that step
        // throws.
        ~PutBackAtEnd() { out = platform::mixer::put_back_changes(); }
    } at_end{put_back_};
    if (simple_.Visible())
        simple_.UnMutaeAll();
    else
        expert_.CloseMixer();
}

MixerState& mixer_state() {
    static MixerState state;
    return state;
}

MixerWindow& FR_MMixer() {
    Installed& i = installed();
    if (!i.window) i.window = std::make_unique<MixerWindow>(i.simple, i.expert);
    return *i.window;
}

void set_mixer_implementations(SimpleMixerFace* simple, ExpertMixerFace* expert) {
    Installed& i = installed();
    i.simple = simple;
    i.expert = expert;
}

void reset_fr_mmixer() {
    Installed& i = installed();
    i.window.reset();
    i.simple = nullptr;
    i.expert = nullptr;
    mixer_state().reset();
    platform::mixer::stop_restore_record();
}

}  // namespace mixer
