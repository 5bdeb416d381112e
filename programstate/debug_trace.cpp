#include "programstate/debug_trace.h"

#include "platform/basic/error.h"

namespace programstate {

const std::string& TraceList::List(int32_t index) const {
    if (index < 0 || index >= ListCount()) platform::basic::raise(381, "Invalid property array index");
    return items_[static_cast<size_t>(index)];
}

}  // namespace programstate
