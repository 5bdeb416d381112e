// A property of a control model. Reading gives the value; assigning runs the property's
// check (which may refuse with error 380 and then changes nothing), stores the value,
// tells the owner's watchers which property changed, then runs the property's after-set
// action (a button's Value runs Click, a timer's Interval restarts it).
#pragma once

#include <functional>
#include <limits>
#include <type_traits>
#include <string>
#include <utility>

#include "platform/basic/error.h"
#include "platform/basic/rounding.h"

namespace platform::ui {

class PropertyOwner {
public:
    virtual ~PropertyOwner() = default;
    virtual void property_changed(const char* name) = 0;
};

template <class T>
class Prop {
public:
    using Check = std::function<void(T&)>;  // may normalise the value or raise
    using After = std::function<void()>;

    Prop(PropertyOwner& owner, const char* name, T initial) : owner_(owner), name_(name), value_(std::move(initial)) {}
    Prop(const Prop&) = delete;

    const T& operator()() const { return value_; }
    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const char* name() const { return name_; }

    Prop& operator=(const T& v) {
        set(v);
        return *this;
    }
    Prop& operator=(const Prop& other) {
        set(other.value_);
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U, T> && (!std::is_same_v<std::decay_t<U>, T>)
    Prop& operator=(U&& v) {
        set(convert(std::forward<U>(v)));
        return *this;
    }

    void set(T v) {
        if (check_) check_(v);
        value_ = std::move(v);
        owner_.property_changed(name_);
        if (after_) after_();
    }
    // Stores without check, notice or action: for the owner's own bookkeeping.
    void store(T v) { value_ = std::move(v); }

    void on_check(Check c) { check_ = std::move(c); }
    void on_after(After a) { after_ = std::move(a); }

    friend bool operator==(const Prop& a, const T& b) { return a.value_ == b; }

private:
    // A number stored in a narrower integer property is rounded half to even and must fit
    // (error 6), as the system stores it.
    template <class U>
    static T convert(U&& v) {
        using D = std::decay_t<U>;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_arithmetic_v<D> && !std::is_same_v<D, bool>) {
            double d = double(v);
            if constexpr (std::is_floating_point_v<D>) d = platform::basic::round_half_even(d);
            if (!(d >= double(std::numeric_limits<T>::min()) && d <= double(std::numeric_limits<T>::max())))
                platform::basic::raise(platform::basic::err::Overflow);
            return T(d);
        } else {
            return T(std::forward<U>(v));
        }
    }

    PropertyOwner& owner_;
    const char* name_;
    T value_;
    Check check_;
    After after_;
};

// The check of a property whose values run from lo to hi: anything else raises 380.
inline Prop<int16_t>::Check range_check(int lo, int hi) {
    return [lo, hi](int16_t& v) {
        if (v < lo || v > hi) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    };
}

}  // namespace platform::ui
