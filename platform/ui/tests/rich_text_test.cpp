/*
 * Drives the rich text box, its RTF reader and writer, its file handling and its printing, and
 * compares what comes out with exact texts, formats and error numbers. Most tests set the whole
 * text, move the selection with select(), then change or read the Sel values, which act on that
 * selection. Positions count characters, and a line break takes two of them. The file tests work
 * in one scratch folder per process and remove it at the end; the print tests read recorded
 * drawing operations back from a fake service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/records/ansi_code_page.h"
#include "platform/ui/fake_print_service.h"
#include "platform/ui/rich_text_box.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

using platform::basic::testing::error_of;

// The process id keeps test runs going on at the same time apart. Tests within one process get the
// same folder, and creating it again is harmless if it still exists.
fs::path temp_dir() {
    fs::path d = fs::temp_directory_path() / ("rich_test_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

// The start must be set first: assigning SelStart empties the selection, as the report box test
// checks, so a length set before it would be lost.
void select(RichTextBox& r, int start, int length) {
    r.SelStart = start;
    r.SelLength = length;
}

TEST(RichTextBox, TextCountsCrLfAsTwoAndSelectionIsClamped) {
    RichTextBox r;
    // The lone LF becomes CR LF, so the length is 3 + 2 + 3 + 2 + 5 = 15.
    r.SetText("one\ntwo\r\nthree");
    EXPECT_EQ(r.Text(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(r.length(), 15);
    // "one" and its break fill positions 0 to 4, so "two" starts at 5.
    select(r, 5, 3);
    EXPECT_EQ(r.SelText(), "two");
    r.SelStart = 100;
    EXPECT_EQ(r.SelStart(), 15);
    r.SelStart = 0;
    // A length that is too large is cut to what follows the start, while a negative one is refused
    // with error 380.
    r.SelLength = 1000;
    EXPECT_EQ(r.SelLength(), 15);
    EXPECT_EQ(error_of([&] { r.SelLength = -1; }), 380);
    EXPECT_EQ(error_of([&] { r.SetSelAlignment(3); }), 380);
    // Characters, not bytes.
    r.SetText("d\xC3\xA9j\xC3\xA0");
    // Position 1 is a two-byte letter. Counting bytes would select that letter alone and miss the
    // "j".
    select(r, 1, 2);
    EXPECT_EQ(r.SelText(), "\xC3\xA9j");
}

TEST(RichTextBox, SelectionFormatsAreCommonOrMixed) {
    RichTextBox r;
    r.SetText("plain bold");
    int changes = 0;
    // Connected after the first SetText, so that call is not in the count checked at the end.
    r.Change.connect([&] { ++changes; });
    select(r, 6, 4);
    r.SetSelBold(true);
    r.SetSelColor(RGB(255, 0, 0));
    EXPECT_EQ(r.SelBold(), true);
    EXPECT_EQ(r.SelColor(), RGB(255, 0, 0));
    select(r, 0, 10);
    EXPECT_EQ(r.SelBold(), std::nullopt);  // mixed
    // A format shared by the whole range still gives a value; only one that differs within it
    // gives nullopt.
    EXPECT_EQ(r.SelItalic(), false);
    EXPECT_EQ(r.SelFontName(), "Arial");
    // The toolbar's toggle: twice returns the selection to its first state.
    select(r, 6, 4);
    // Reading through the optional needs a selection that is uniform in bold; over a mixed one
    // there would be no value to negate.
    for (int i = 0; i < 2; ++i) r.SetSelBold(!*r.SelBold());
    EXPECT_EQ(r.SelBold(), true);

    // With nothing selected the format applies to what is typed next.
    r.SelStart = 10;
    r.SetSelItalic(true);
    r.SetSelText("!");
    select(r, 10, 1);
    EXPECT_EQ(r.SelItalic(), true);
    EXPECT_EQ(r.SelBold(), true);  // carried on from the character before
    EXPECT_EQ(r.Text(), "plain bold!");
    EXPECT_EQ(changes, 1);  // only the typed text; formats raise no Change
}

TEST(RichTextBox, NewTextKeepsTheFormatOfWhatItReplaces) {
    // The window's texts: select everything, set the selection's font, then set Text.
    RichTextBox notes("RTB_ONnotes");
    notes.SetText("design text");
    select(notes, 0, notes.length());
    notes.SetSelFontName("David");
    notes.SetSelBold(true);
    notes.SetSelFontSize(14);
    // Replacing the whole text must keep the font, weight and size set on the old characters, with
    // no new formatting call.
    notes.SetText("localised notes");
    select(notes, 0, notes.length());
    EXPECT_EQ(notes.SelFontName(), "David");
    EXPECT_EQ(notes.SelBold(), true);
    EXPECT_EQ(notes.SelFontSize(), 14.0f);
    // Names in the RTF font table end with a semicolon, so this finds the table entry and not just
    // the word.
    EXPECT_NE(notes.TextRTF().find("David;"), std::string::npos);

    // The report box is made to write in white while empty, then gets its reports.
    RichTextBox report("RTB1");
    report.SelStart = 0;
    report.SetSelColor(RGB(255, 255, 255));
    report.SelStart = 0;
    report.SetText("first report");
    select(report, 0, report.length());
    EXPECT_EQ(report.SelColor(), RGB(255, 255, 255));
    report.SelStart = 0;  // the caret at the start, nothing selected
    EXPECT_EQ(report.SelLength(), 0);
    // Emptying the box leaves no character to carry the colour, so the box has to remember it for
    // the text set next.
    report.SetText("");
    report.SetText("next report");
    select(report, 0, report.length());
    EXPECT_EQ(report.SelColor(), RGB(255, 255, 255));
}

TEST(RichTextBox, AlignmentBelongsToParagraphs) {
    RichTextBox r;
    r.SetText("left\r\nright\r\nalso");
    // "right" covers positions 6 to 10. One selected letter is enough to align its whole
    // paragraph, which the check over all five letters confirms.
    select(r, 7, 1);
    r.SetSelAlignment(rtfalign::Right);
    select(r, 0, 4);
    EXPECT_EQ(r.SelAlignment(), rtfalign::Left);
    select(r, 6, 5);
    EXPECT_EQ(r.SelAlignment(), rtfalign::Right);
    // The range touches all three paragraphs, and only the middle one is right aligned, so there
    // is no common value.
    select(r, 0, 16);
    EXPECT_EQ(r.SelAlignment(), std::nullopt);
    // A break typed inside the right paragraph makes two right paragraphs.
    r.SelStart = 8;
    r.SetSelText("\n");
    // The break went in after "ri", at positions 8 and 9, so "ght" now starts at 10 and this range
    // reaches into the new paragraph.
    select(r, 9, 3);
    EXPECT_EQ(r.SelAlignment(), rtfalign::Right);
    select(r, 0, 1);
    EXPECT_EQ(r.SelAlignment(), rtfalign::Left);
}

TEST(Rtf, WhatWeWriteReadsBackWithEveryFormat) {
    RichTextBox r;
    r.FontSize = 10;  // sizes are kept to half points
    // The braces, the backslash, the euro sign and the tab cannot all stand as plain characters in
    // RTF, so the text tests escaping as well as formats.
    r.SetText("Title\r\nbold italic under {braces} \\ \xE2\x82\xAC\tend\r\ncentre");
    select(r, 0, 5);
    r.SetSelFontSize(16);
    r.SetSelFontName("Times New Roman");
    r.SetSelAlignment(rtfalign::Center);
    select(r, 7, 4);
    r.SetSelBold(true);
    select(r, 12, 6);
    r.SetSelItalic(true);
    r.SetSelColor(RGB(0, 0, 255));
    select(r, 19, 5);
    r.SetSelUnderline(true);
    r.SetSelColor(RGB(0, 255, 0));
    // Counting back from the end picks "centre" without adding up the positions of the long middle
    // line.
    select(r, r.length() - 6, 6);
    r.SetSelAlignment(rtfalign::Right);

    const std::string rtf = r.TextRTF();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // The empty first entry is colour 0, the automatic colour; real colours are numbered from 1.
    EXPECT_NE(rtf.find("{\\colortbl ;"), std::string::npos);

    RichTextBox back;
    back.FontSize = 10;
    back.SetTextRTF(rtf);
    EXPECT_EQ(back.Text(), r.Text());
    // Stops the test on a difference in size, since the loop indexes both documents with the same
    // i.
    ASSERT_EQ(back.document().chars.size(), r.document().chars.size());
    for (std::size_t i = 0; i < r.document().chars.size(); ++i) {
        const auto& a = r.document().chars[i];
        const auto& b = back.document().chars[i];
        EXPECT_EQ(a.format, b.format) << "character " << i;
        // Alignment is compared only at paragraph marks. The last paragraph has no mark after it,
        // so its alignment is kept in last_align and checked after the loop.
        if (a.ch == U'\n') {
            EXPECT_EQ(a.align, b.align) << "paragraph mark " << i;
        }
    }
    EXPECT_EQ(back.document().last_align, rtfalign::Right);
    // Writing again gives the same document.
    EXPECT_EQ(back.TextRTF(), rtf);
}

TEST(Rtf, ReadsWhatWordProcessorsWrite) {
    // Groups, skipped destinations, ANSI and Unicode escapes, \plain, a trailing \par.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times;}}\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\n"
        "{\\*\\generator Some writer;}{\\info{\\title x}}\\viewkind4\\uc1\\pard\\qc\\f1\\fs24 "
        "Caf\\'e9 {\\b bold}\\b0  \\cf1 red\\cf0  \\u8364?\\par\n"
        "\\pard\\plain\\fs20 {\\ul under}\\ulnone{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\par\n}";
    const RichDocument d = read_rtf(rtf, CharFormat{});
    EXPECT_EQ(d.plain_text(), "Caf\xC3\xA9 bold red \xE2\x82\xAC\r\nunderlink\r\n");
    ASSERT_GT(d.chars.size(), 20u);
    EXPECT_EQ(d.chars[0].format.font, "Times");
    // \fs counts half points, so \fs24 is 12 points.
    EXPECT_EQ(d.chars[0].format.size, 12.0f);
    EXPECT_TRUE(d.chars[5].format.bold);
    EXPECT_FALSE(d.chars[10].format.bold);
    EXPECT_EQ(d.chars[10].format.colour, RGB(255, 0, 0));
    // Position 15 comes after \cf0, so the colour is back to 0.
    EXPECT_EQ(d.chars[15].format.colour, 0);
    std::size_t lf = 0;
    while (d.chars[lf].ch != U'\n') ++lf;
    EXPECT_EQ(d.chars[lf].align, rtfalign::Center);
    EXPECT_TRUE(d.chars[lf + 1].format.underline);
    EXPECT_EQ(d.chars[lf + 1].format.font, "Arial");  // \plain: the default font
    EXPECT_EQ(d.chars[lf + 1].format.size, 10.0f);

    // Font entries with groups of their own after the name, and a name above ASCII.
    const RichDocument fonts = read_rtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fprq2{\\*\\panose 020b0604020202020204}Arial Narrow{\\*\\falt "
        "Helvetica};}{\\f1\\fnil Garamond Pr\\'e9cis;}}\\f0 a\\f1 b}",
        CharFormat{});
    ASSERT_EQ(fonts.chars.size(), 2u);
    // The groups inside the font entry, before and after the name, must not become part of it.
    EXPECT_EQ(fonts.chars[0].format.font, "Arial Narrow");
    // The literal is split because a hex escape takes every hex digit that follows, and the "c" of
    // "cis" is one.
    EXPECT_EQ(fonts.chars[1].format.font, "Garamond Pr\xC3\xA9" "cis");
    RichDocument accented;
    accented.chars.push_back(RichChar{U'x', CharFormat{.font = "Garamond Pr\xC3\xA9" "cis"}});
    const std::string written = write_rtf(accented, CharFormat{});
    EXPECT_NE(written.find("Garamond Pr\\'e9cis;"), std::string::npos);
    EXPECT_EQ(read_rtf(written, CharFormat{}).chars.at(0).format.font, "Garamond Pr\xC3\xA9" "cis");

    // Without an RTF opening the reader raises error 5 instead of returning a document.
    EXPECT_EQ(error_of([] { read_rtf("just text", CharFormat{}); }), 5);

    // Damaged documents read what they can and never run past their end.
    struct Damaged {
        const char* rtf;
        const char* text;
    };
    const Damaged damaged[] = {
        {"{\\rtf1 cut off", "cut off"},
        {"{\\rtf1 a}}}} b", "a"},
        {"{\\rtf1 {{{{{{deep}}}}}}", "deep"},
        {"{\\rtf1 x\\bin999999999 y}", "x"},
        {"{\\rtf1 \\u99999999?z\\'zz\\'4", "z4"},
        {"{\\rtf1\\fs999999999 big}", "big"},
        {"{\\rtf1 \\", ""},
    };
    for (const auto& dmg : damaged) {
        const RichDocument doc = read_rtf(dmg.rtf, CharFormat{});
        EXPECT_EQ(doc.plain_text(), dmg.text) << dmg.rtf;
        // Holds for \fs999999999 too: a size read from a file stays within 1638 points.
        for (const auto& c : doc.chars) EXPECT_LE(c.format.size, 1638.0f);
    }
    // Plain text given as RTF is taken as text.
    RichTextBox r;
    // read_rtf raises error 5 for such input, as checked above, so the box itself has to turn this
    // into plain text.
    r.SetTextRTF("not rtf");
    EXPECT_EQ(r.Text(), "not rtf");
}

TEST(RichTextBox, SaveAndLoadFiles) {
    const fs::path dir = temp_dir();
    RichTextBox r;
    r.SetText("Notes\r\nline two");
    select(r, 0, 5);
    r.SetSelBold(true);
    const fs::path file = dir / "Notes_010124 120000.RTF";
    r.SaveFile(file);
    // Opened as binary so that line ends are compared byte for byte with TextRTF.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), r.TextRTF());

    RichTextBox back;
    back.LoadFile(file);
    EXPECT_EQ(back.Text(), r.Text());
    select(back, 0, 5);
    EXPECT_EQ(back.SelBold(), true);

    r.SaveFile(dir / "plain.txt", rtffile::Text);
    // No format is given here, so the load has to cope with a file that is not RTF.
    back.LoadFile(dir / "plain.txt");
    EXPECT_EQ(back.Text(), "Notes\r\nline two");

    EXPECT_EQ(error_of([&] { back.LoadFile(dir / "missing.rtf"); }), 53);
    // Only the failure matters here, not its number.
    EXPECT_NE(error_of([&] { r.SaveFile(dir / "no such folder" / "x.rtf"); }), 0);
    EXPECT_EQ(back.Text(), "Notes\r\nline two");  // a failed load keeps the content
    fs::remove_all(dir);
}

// A text file is read as UTF-8 only when it is strictly valid UTF-8; anything
// else is text in the ANSI code page, as the box's own text save writes it.
TEST(RichTextBox, PlainTextLoadReadsOnlyStrictUtf8AsUtf8) {
    const fs::path dir = temp_dir();
    RichTextBox r;
    r.SetText("Gr\u00C1\u00A9");  // saved as C1 A9: an overlong "i" to a loose decoder
    r.SaveFile(dir / "ansi.txt", rtffile::Text);
    RichTextBox back;
    back.LoadFile(dir / "ansi.txt");
    EXPECT_EQ(back.Text(), "Gr\u00C1\u00A9");

    // The refused cases break one rule each. For example, F4 90 80 80 would decode to U+110000,
    // one past the last code point, and C0 AF would be a two-byte spelling of "/".
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"two-byte and three-byte", "\xC5\x91 \xE2\x86\x92", true},
        {"four-byte", "\xF0\x9F\x8E\xB5", true},
        {"largest", "\xF4\x8F\xBF\xBF", true},
        {"lead F5", "a\xF5\x80\x80\x80", false},
        {"lead F7", "\xF7\xBF\xBF\xBF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"overlong two", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"overlong four", "\xF0\x80\x80\xAF", false},
        {"cut short", "caf\xC3", false},
        {"lone continuation", "\xA9", false},
    };
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, so the bytes are in the file before LoadFile
            // opens it.
            std::ofstream out(dir / "t.txt", std::ios::binary);
            out << c.bytes;
        }
        back.LoadFile(dir / "t.txt", rtffile::Text);
        EXPECT_EQ(back.Text(), c.utf8 ? c.bytes : platform::records::from_ansi(c.bytes)) << c.name;
    }
    fs::remove_all(dir);
}

TEST(RichTextBox, SelPrintPrintsTheSelectionOrEverything) {
    FakePrintService svc;
    Printer p;
    RichTextBox r;
    r.SetText("first line\r\nsecond line");
    // "first line" and its break take 12 positions, so this selects "second".
    select(r, 12, 6);
    r.SetSelBold(true);
    r.SelPrint(p);
    ASSERT_EQ(svc.jobs().size(), 1u);
    const auto& ops = svc.last().pages.at(0).ops;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "second");
    EXPECT_TRUE(ops[0].font.bold);

    // Moving the start empties the selection, and with nothing selected SelPrint prints the whole
    // text.
    r.SelStart = 0;
    r.SelPrint(p);
    std::vector<std::string> texts;
    for (const auto& op : svc.last().pages.at(0).ops) texts.push_back(op.text);
    // A line is drawn as one operation for each run of equal format, so the bold word splits the
    // second line in two.
    EXPECT_EQ(texts, (std::vector<std::string>{"first line", "second", " line"}));
    const auto& all = svc.last().pages.at(0).ops;
    EXPECT_EQ(all[1].ty1, all[2].ty1);  // one line
    // Vertical positions grow down the page.
    EXPECT_GT(all[1].ty1, all[0].ty1);
}

TEST(RichTextBox, SelPrintWrapsLongParagraphsAndAligns) {
    FakePrintService svc;
    PageMetrics small;
    small.printable_width = 2000;  // 20 characters of 10 pt in the estimate
    // Tall enough to keep all lines on page 0.
    small.printable_height = 100000;
    svc.set_metrics(small);
    Printer p;
    RichTextBox r;
    r.FontSize = 10;
    r.SetText("aaaa bbbb cccc dddd eeee\r\nzz");
    // The first paragraph has 24 characters and its break two, so "zz" starts at 26.
    select(r, 26, 2);
    r.SetSelAlignment(rtfalign::Right);
    r.SelStart = 0;
    r.SelPrint(p);
    const auto& ops = svc.last().pages.at(0).ops;
    ASSERT_EQ(ops.size(), 3u);
    // Four words with their spaces make exactly 20 characters, so the trailing space still fits
    // and the break falls before "eeee".
    EXPECT_EQ(ops[0].text, "aaaa bbbb cccc dddd ");
    EXPECT_EQ(ops[1].text, "eeee");
    EXPECT_FLOAT_EQ(ops[2].tx2, 2000.0f);  // right aligned
}

}  // namespace
}  // namespace platform::ui
