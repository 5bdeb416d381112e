// The interface of the test library's component, as a host would know it.
#pragma once

#include <cstdint>

#include "platform/component/component.h"

namespace platform::component::tests {

class TestWidget : public Component {
public:
    virtual int32_t answer() const = 0;
};

}  // namespace platform::component::tests
