/*
 * Checks refuse a value before it is stored, and the after-set actions of Min and Max adjust Value
 * once a bound has moved.
 */
#include "platform/ui/progress_bar.h"

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
[[noreturn]] void bad() { platform::basic::raise(platform::basic::err::InvalidPropertyValue); }
}  // namespace

ProgressBar::ProgressBar(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Min(*this, "Min", 0.0f),
      Max(*this, "Max", 100.0f),
      Value(*this, "Value", 0.0f),
      Orientation(*this, "Orientation", 0) {
    Width = 1725.0f;
    Height = 285.0f;
    Min.on_check([this](float& v) {
        // The negated comparison refuses NaN as well. Moving from 0..100 to 200..300 takes Max
        // first, because Min = 200 fails against a Max of 100.
        if (!(v < Max())) bad();
    });
    Max.on_check([this](float& v) {
        if (!(v > Min())) bad();
    });
    Value.on_check([this](float& v) {
        if (!(v >= Min() && v <= Max())) bad();
    });
    // A new range pulls the value into it.
    Min.on_after([this] {
        if (Value() < Min()) Value.store(Min());
    });
    Max.on_after([this] {
        if (Value() > Max()) Value.store(Max());
    });
    Orientation.on_check([](int16_t& v) {
        if (v != 0 && v != 1) bad();
    });
}

}  // namespace platform::ui
