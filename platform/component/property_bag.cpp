/*
 * Keeps a component's saved properties as a flat list of key and value pairs, searched from the
 * front without regard to case. Reading, writing, testing and removing all go through the same
 * search, and since a write adds a pair only when that search fails, a key occurs at most once.
 */
#include "platform/component/property_bag.h"

#include "platform/basic/error.h"

namespace platform::component {

namespace {

bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only the ASCII letters, 'A' (65) to 'a' (97); any other byte must match exactly,
        // whatever the locale.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Equal in the program's comparison; values that cannot be compared (a text against a
// number, arrays, objects) count as different, so they are stored.
bool equal_values(const basic::Variant& a, const basic::Variant& b) {
    try {
        return basic::equals(a, b);
    } catch (const basic::Error&) {
        return false;
    }
}

}  // namespace

std::vector<std::pair<std::string, basic::Variant>>::const_iterator PropertyBag::find(
    std::string_view key) const {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (same_key(it->first, key)) return it;
    }
    return entries_.end();
}

basic::Variant PropertyBag::read(std::string_view key, const basic::Variant& read_default) const {
    const auto it = find(key);
    return it == entries_.end() ? read_default : it->second;
}

void PropertyBag::write(std::string_view key, const basic::Variant& value,
                        const std::optional<basic::Variant>& written_default) {
    if (written_default && equal_values(value, *written_default)) {
        remove(key);
        return;
    }
    const auto it = find(key);
    if (it == entries_.end()) {
        entries_.emplace_back(std::string(key), value);
    } else {
        // The search yields a const iterator, so its offset is used to reach the writable entry.
        // Only the value changes: the entry keeps its place and the key's first spelling.
        entries_[static_cast<size_t>(it - entries_.begin())].second = value;
    }
}

bool PropertyBag::contains(std::string_view key) const { return find(key) != entries_.end(); }

void PropertyBag::remove(std::string_view key) {
    const auto it = find(key);
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace platform::component
