/*
 * Wraps a copy of a font in a shared object for a Variant, and copies it back out.
 */
#include "display/font_object.h"

#include <memory>

namespace display {

platform::basic::Variant font_variant(const platform::ui::FontSpec& font) {
    return platform::basic::Variant(std::shared_ptr<platform::basic::Object>(std::make_shared<FontObject>(font)));
}

// An object of another type fails the cast and gives nothing.
std::optional<platform::ui::FontSpec> font_of(const platform::basic::Variant& v) {
    if (!v.is_object()) return std::nullopt;
    auto* f = dynamic_cast<FontObject*>(v.as_object().get());
    if (!f) return std::nullopt;
    return f->font;
}

}  // namespace display
