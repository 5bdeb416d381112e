// LabelEffect: the one-line status strip. A dark band that shows one short message at a
// time with a timed effect (flash, shoot, dissolve, scroll), all driven by its own timer on
// the event loop. CurAction names the running effect and is empty when the strip is idle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/forwarded.h"
#include "platform/basic/variant.h"
#include "platform/component/component.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"

namespace display {

using platform::basic::Variant;
using platform::ui::Colour;
using platform::ui::FontSpec;

class LabelEffect : public platform::ui::VisualControl, public platform::component::Component {
public:
    explicit LabelEffect(std::string name = "LabelEffect1");
    ~LabelEffect() override;
    const char* kind() const override { return "UserControl"; }

    // Parts. The labels lie inside the band.
    platform::ui::PictureBox& Picture1;  // the band; the dissolve prints and draws on it
    platform::ui::Label& Label1;         // the message line
    platform::ui::Label& Label2;         // the flying character of the shoot
    platform::ui::Timer& Timer1;         // the effect clock

    // Properties. Each set tells the host under its persisted key.
    Forwarded<bool> AutoRedraw;
    Forwarded<bool> AutoSize;
    // Setting it also clears the drawing, shows Label1 and ends the effect (the timer goes
    // on ticking without effect).
    Forwarded<std::string> Caption;
    Forwarded<float> CurrentX;
    Forwarded<float> CurrentY;
    Forwarded<Colour> FillColor;
    Forwarded<FontSpec> Font;
    Forwarded<bool> FontBold;
    Forwarded<bool> FontItalic;
    Forwarded<std::string> FONTname;
    Forwarded<float> FONTsize;
    Forwarded<Colour> ForeColor;
    Forwarded<bool> RightToLeft;
    Forwarded<std::string> ToolTipText;
    Forwarded<Colour> BackColor;
    Forwarded<int16_t> Alignment;
    // "FLASH", "SHOOT", "DISOLVE", "SCROLL" or "". Setting it raises 382 in design mode and
    // 393 at run time.
    Forwarded<std::string> CurAction;

    void Cls();
    Variant Show_Flash(const std::string& Caption, int16_t FlashTimes, int32_t Interval);
    Variant Show_Shoot(const std::string& Caption, int32_t Interval);
    Variant Show_Disolve(const std::string& Caption, int16_t DisolveSpeed);
    Variant Show_Scroll(const std::string& Caption, int16_t Speed, int16_t Times);
    Variant Clear();
    void Stady_Caption(const std::string& Caption, int16_t ForeColor);

    // Click and DblClick of Label1 and Picture1 arrive as the strip's Click and DblClick.

    void InitProperties() override;
    void ReadProperties(const platform::component::PropertyBag& bag) override;
    void WriteProperties(platform::component::PropertyBag& bag) const override;
    // The host's font, the default of "Font".
    void set_ambient_font(const FontSpec& f) { ambient_font_ = f; }

    // Inner state for tests.
    int16_t EffTimes() const { return eff_times_; }
    int32_t EffCount() const { return eff_count_; }
    int16_t EffSpeed() const { return eff_speed_; }
    const std::string& ShootText() const { return shoot_text_; }
    // Grows with every call that takes the strip over (an effect, a caption, Clear): a host
    // that put a text up knows whether it still stands.
    uint64_t Takeovers() const { return takeover_; }

private:
    void layout();
    void centre_label1();
    void reset_label1_place();
    void start_timer(int32_t interval);
    void tick();
    bool shoot_block();  // true: the tick is over
    void flash_block();
    void dissolve_block();
    void scroll_block();
    void end_shoot();
    void end_scroll();
    void set_font_parts(const FontSpec& f);

    float W() const { return Picture1.client_width(); }
    float H() const { return Picture1.client_height(); }

    std::string cur_action_;
    int16_t eff_times_ = 0;
    int32_t eff_count_ = 0;
    int16_t eff_speed_ = 0;
    std::string shoot_text_;
    int32_t shoot_hold_ = 0;
    bool right_to_left_ = false;
    FontSpec ambient_font_{"MS Sans Serif", 8.25f};
    // Grows with every call that takes the strip over, so that a shoot tick whose flight
    // pumped messages knows when another effect was started meanwhile.
    uint64_t takeover_ = 0;
    bool in_tick_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace display
