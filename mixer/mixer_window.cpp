#include "mixer/mixer_window.h"

#include <filesystem>
#include <memory>

#include "mixer/no_mixer.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"

namespace mixer {

namespace {

struct Installed {
    NoMixer fallback;
    SimpleMixerFace* simple = nullptr;
    ExpertMixerFace* expert = nullptr;
    std::unique_ptr<MixerWindow> window;
    int16_t use_mixer_base = 0;
};

Installed& installed() {
    static Installed i;
    return i;
}

// The size of the expert mixer's definitions file; a missing file counts as 0.
uintmax_t definitions_size() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(platform::basic::program_folder() / "ExpMixDf.ini", ec);
    return ec ? 0 : size;
}

}  // namespace

MixerWindow::MixerWindow(SimpleMixerFace& simple, ExpertMixerFace& expert)
    : Form("FR_MMixer"),
      Command1(add<platform::ui::CommandButton>("Command1")),
      Command2(add<platform::ui::CommandButton>("Command2")),
      Command3(add<platform::ui::CommandButton>("Command3")),
      Command4(add<platform::ui::CommandButton>("Command4")),
      simple_(simple),
      expert_(expert) {
    Caption = kCaption;
    BorderStyle = 1;
    MaxButton = false;
    MinButton = false;
    Width = 10080 + 2 * kFrameTwips;
    Height = 4665 + 2 * kFrameTwips + kTitleTwips;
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

void MixerWindow::Form_Load() {
    platform::basic::ResumeNext rn;
    uintmax_t size = 0;
    rn.step([&] { size = definitions_size(); });
    if (size < 2) {
        rn.step([&] { simple_.init(); });
        rn.step([&] { simple_.MutaeAll(); });
        UseMixerBase() = 0;
    } else {
        rn.step([&] { simple_.set_Visible(false); });
        rn.step([&] {
            int32_t device = 0;
            expert_.Initialize(device);
        });
        UseMixerBase() = -1;
    }
    load_failure_ = rn.last_error() != 0 ? rn.last_error_text() : std::string();
}

void MixerWindow::Form_Unload(int16_t& cancel) {
    if (Caption() != kRestoreCaption) {
        cancel = 1;
        Hide();
        return;
    }
    if (simple_.Visible())
        simple_.UnMutaeAll();
    else
        expert_.CloseMixer();
}

int16_t& UseMixerBase() { return installed().use_mixer_base; }

MixerWindow& FR_MMixer() {
    Installed& i = installed();
    if (!i.window) {
        SimpleMixerFace& simple = i.simple ? *i.simple : static_cast<SimpleMixerFace&>(i.fallback);
        ExpertMixerFace& expert = i.expert ? *i.expert : static_cast<ExpertMixerFace&>(i.fallback);
        i.window = std::make_unique<MixerWindow>(simple, expert);
    }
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
    i.fallback = NoMixer{};
    i.use_mixer_base = 0;
}

}  // namespace mixer
