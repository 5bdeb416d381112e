// Number and colour texts as the settings files and the message table give
// them: the input's first line as the text, the rest as a digit pattern.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/basic/colour.h"
#include "platform/basic/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace pb = platform::basic;
    const std::string_view all = qv_fuzz::as_text(data, size);
    const size_t eol = all.find('\n');
    const std::string_view text = all.substr(0, eol);
    const std::string_view pattern = eol == std::string_view::npos ? std::string_view() : all.substr(eol + 1);
    qv_fuzz::refusal_ok([&] {
        const double v = pb::val(text);
        pb::general_number(v);
        pb::str_number(static_cast<float>(v));
        pb::format_number(v, pattern);
    });
    qv_fuzz::refusal_ok([&] {
        if (const auto n = pb::parse_number(text)) pb::print_number(*n);
    });
    qv_fuzz::refusal_ok([&] {
        const pb::Colour c = pb::colour_from_text(text);
        if (pb::colour_from_text(pb::colour_literal(c)) != c) __builtin_trap();  // its own literal reads back
        pb::resolve_colour(c);
    });
    return 0;
}
