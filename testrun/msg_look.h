// GetMsgLook: the caption and colour a decision code shows in, from the message table.
// -1 row 17, -2 "-" in row 0's colour, -3 row 18, -4 "-X-" in red, another whole number
// 0..19 its row, any other number an empty caption with the colour left as passed, and a
// text that is no number row 17.
#pragma once

#include "platform/basic/variant.h"

namespace testrun {

platform::basic::Variant GetMsgLook(const platform::basic::Variant& code, platform::basic::Variant& colour);

}  // namespace testrun
