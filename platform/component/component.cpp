/*
 * Decides from a property's access and the component's current mode whether a set may go ahead; a
 * refusal leaves as a raised error, so callers check before changing the value.
 */
#include "platform/component/component.h"

#include "platform/basic/error.h"

namespace platform::component {

void Component::check_settable(Access access) const {
    switch (access) {
    case Access::ReadWrite: return;
    case Access::ReadOnly:
        basic::raise(design_mode_ ? basic::err::NotSettableAtDesignTime : basic::err::NotSettableAtRunTime);
    case Access::DesignTimeOnly:
        if (!design_mode_) basic::raise(basic::err::NotSettableAtRunTime);
        return;
    case Access::RunTimeOnly:
        if (design_mode_) basic::raise(basic::err::NotSettableAtDesignTime);
        return;
    }
}

}  // namespace platform::component
