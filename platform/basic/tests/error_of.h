// Test helper: the error number that a call raises, 0 when it raises none.
#pragma once

#include <functional>

#include "platform/basic/error.h"

namespace platform::basic::testing {

inline int error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace platform::basic::testing
