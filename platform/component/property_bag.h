// A component's design-time state as its container keeps it: keys (matched without regard to
// case, kept in the order first written) to Variant values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/basic/variant.h"

namespace platform::component {

class PropertyBag {
public:
    // The stored value, or the read default when the key is missing.
    basic::Variant read(std::string_view key, const basic::Variant& read_default = {}) const;

    // Stores the value. With a written default, a value equal to it is not stored, and an
    // older value under the key is dropped, so the next read gives the read default.
    void write(std::string_view key, const basic::Variant& value,
               const std::optional<basic::Variant>& written_default = std::nullopt);

    bool contains(std::string_view key) const;
    void remove(std::string_view key);
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, basic::Variant>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, basic::Variant>>::const_iterator find(std::string_view key) const;
    std::vector<std::pair<std::string, basic::Variant>> entries_;
};

}  // namespace platform::component
