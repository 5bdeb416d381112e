// Control events are the program's one kind of synchronous multicast event.
#pragma once

#include "platform/component/event.h"

namespace platform::ui {

template <class... Args>
using Event = platform::component::Event<Args...>;
using platform::component::ConnectionId;
using platform::component::ScopedConnection;

}  // namespace platform::ui
