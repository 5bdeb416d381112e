// RTF as the rich-text box reads it: the reader, its own writing read back,
// and the box's file load in both kinds (RTF, and plain text in UTF-8 or ANSI).
#include "fuzz/fuzz_support.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace ui = platform::ui;
    const std::string_view text = qv_fuzz::as_text(data, size);
    qv_fuzz::refusal_ok([&] {
        const ui::RichDocument doc = ui::read_rtf(text, ui::CharFormat{});
        const ui::RichDocument again = ui::read_rtf(ui::write_rtf(doc, ui::CharFormat{}), ui::CharFormat{});
        again.plain_text();
    });
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "Notes.RTF", data, size);
    ui::RichTextBox box;
    qv_fuzz::refusal_ok([&] {
        box.LoadFile(path, ui::rtffile::RTF);
        box.TextRTF();
    });
    qv_fuzz::refusal_ok([&] {
        box.LoadFile(path, ui::rtffile::Text);
        box.Text();
    });
    return 0;
}
