// RTF as the rich-text box reads it: the reader, its own writing read back,
// and the box's file load in both kinds (RTF, and plain text in UTF-8 or ANSI);
// and the box's own text save, read back.
#include "fuzz/fuzz_support.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"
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
    // The box's own text save read back: bytes that are not UTF-8 are the code page's,
    // and give back what was saved (as far as the code page carries it).
    qv_fuzz::refusal_ok([&] {
        if (!platform::records::is_valid_utf8(text)) return;
        box.SetText(std::string(text));
        const auto saved = qv_fuzz::scratch() / "Notes.txt";
        box.SaveFile(saved, ui::rtffile::Text);
        const auto bytes = platform::records::read_whole_file(saved);
        if (platform::records::is_valid_utf8(std::string(bytes.begin(), bytes.end()))) return;  // read as UTF-8
        ui::RichTextBox back;
        back.LoadFile(saved, ui::rtffile::Text);
        if (back.Text() != platform::records::from_ansi(platform::records::to_ansi(box.Text()))) __builtin_trap();
    });
    return 0;
}
