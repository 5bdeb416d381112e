// A font as a value that a property bag can keep under "Font": a small object inside a
// Variant, holding name, size and styles.
#pragma once

#include <optional>

#include "platform/basic/variant.h"
#include "platform/ui/text_metrics.h"

namespace display {

class FontObject : public platform::basic::Object {
public:
    explicit FontObject(platform::ui::FontSpec f) : font(std::move(f)) {}
    platform::ui::FontSpec font;
};

platform::basic::Variant font_variant(const platform::ui::FontSpec& font);
// The font a Variant holds; nothing when it holds none.
std::optional<platform::ui::FontSpec> font_of(const platform::basic::Variant& v);

}  // namespace display
