/*
 * Maps a decision code to a caption, which it returns, and a colour, which it writes through the
 * reference; both come from the shared message table except for a few fixed cases.
 */
#include "testrun/msg_look.h"

#include <cmath>

#include "platform/basic/colour.h"
#include "platform/basic/error.h"
#include "platform/basic/rounding.h"
#include "testrun/test_run_state.h"

namespace testrun {

using platform::basic::Variant;

namespace {

Variant colour_of(int row) {
    return Variant(static_cast<int32_t>(platform::basic::colour_from_text(state().MsgTable.colour(row))));
}

Variant row_look(int row, Variant& colour) {
    colour = colour_of(row);
    return Variant(state().MsgTable.caption(row));
}

}  // namespace

Variant GetMsgLook(const Variant& code, Variant& colour) {
    double n = 0;
    try {
        n = platform::basic::cdbl(code);
    } catch (const platform::basic::Error&) {
        return row_look(17, colour);  // no number: the first comparison fails, as for -1
    }
    if (n == -1) return row_look(17, colour);
    if (n == -2) {
        colour = colour_of(0);
        return Variant("-");
    }
    if (n == -3) return row_look(18, colour);
    if (n == -4) {
        colour = Variant(static_cast<int32_t>(platform::basic::rgb(255, 0, 0)));
        return Variant("-X-");
    }
    // The negative codes above match exactly, while other numbers are rounded half to even first:
    // 2.5 shows row 2, -0.5 shows row 0, and 19.5 becomes 20 and gets the empty caption.
    const double k = platform::basic::round_half_even(n);
    if (k >= 0 && k <= 19) return row_look(static_cast<int>(k), colour);
    return Variant(std::string());
}

}  // namespace testrun
