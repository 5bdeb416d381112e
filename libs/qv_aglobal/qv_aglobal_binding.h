// The scan library's functions as the program binds them: by library and function name,
// resolved at the first call (error 53 without the library, 453 without the function).
#pragma once

#include "libs/qv_aglobal/qv_aglobal.h"
#include "platform/component/bound_function.h"

namespace libs::qv_aglobal::bound {

inline platform::component::BoundFunction<decltype(::set_vorn)> set_vorn{"qv_aglobal", "set_vorn"};
inline platform::component::BoundFunction<decltype(::cvb_scan_tj)> cvb_scan_tj{"qv_aglobal", "cvb_scan_tj"};

}  // namespace libs::qv_aglobal::bound
