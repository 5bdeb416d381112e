// A plain stored property of a component. A set from outside is checked against the
// property's access (errors 382/393, value unchanged) and then tells the container; the
// component's own writes use store(), which does neither.
#pragma once

#include <string>
#include <utility>

#include "platform/component/component.h"

namespace platform::component {

template <class T>
class Property {
public:
    Property(Component& owner, std::string key, T initial = T{}, Access access = Access::ReadWrite)
        : owner_(owner), key_(std::move(key)), value_(std::move(initial)), access_(access) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        owner_.check_settable(access_);
        value_ = std::move(value);
        owner_.PropertyChanged(key_);
    }
    Property& operator=(T value) {
        set(std::move(value));
        return *this;
    }
    void store(T value) { value_ = std::move(value); }

    const std::string& key() const { return key_; }
    Access access() const { return access_; }

private:
    Component& owner_;
    std::string key_;
    T value_;
    Access access_;
};

}  // namespace platform::component
