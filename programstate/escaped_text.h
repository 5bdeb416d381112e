// Text built from a file's bytes, made fit to show and to write as one line: a NUL would cut
// it short and other control bytes would act on the terminal or the box.
#pragma once

#include <string>
#include <string_view>

namespace programstate {

// Every control byte (0x00-0x1F, 0x7F) as "\xNN"; with keep_line_breaks, line feeds (CR LF
// too) and tabs stay as they are, for a text of several lines.
std::string escaped_controls(std::string_view text, bool keep_line_breaks = false);

}  // namespace programstate
