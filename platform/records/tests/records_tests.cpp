/*
 * Pins the record format to exact bytes, checks that the reader gives back what the writer put in,
 * and follows text through the ANSI code page. Comparing with literal bytes catches a layout
 * change that reader and writer share, which a round trip alone would miss. Short and damaged
 * input must raise one fixed error number. The code page is a shared setting: tests that change it
 * set the default again at their end, because other expectations rest on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/record_reader.h"
#include "platform/records/record_writer.h"

namespace platform::records {
namespace {

using basic::Error;

// Taking int lets a list mix numbers and character literals without casts; each value is cut to
// its low 8 bits.
Bytes hex(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// 0 means that nothing was raised, so a missing error shows up as a plain mismatch.
int error_number(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

// The settings record of the program, as a real caller writes it.
void write_settings(RecordWriter& w, int32_t mode, bool vorn) {
    // Comes to 24 bytes: 4 for the long, 2 each for the Boolean and the two integers, 10 for five
    // empty strings that are only a length, then 2 for the Boolean and 2 for the last string.
    w.write_i32(mode);
    w.write_boolean(false);
    w.write_i16(0);
    w.write_i16(1);
    for (int i = 0; i < 5; ++i) w.write_string("");
    w.write_boolean(vorn);
    w.write_string("");
}

TEST(RecordWriter, LaysOutNumbersLittleEndianWithoutPadding) {
    RecordWriter w;
    write_settings(w, 1, true);
    // The 1 at offset 8 is the second integer, after 4 + 2 + 2 bytes; the pair of 0xFF at offset
    // 20 is the true Boolean.
    EXPECT_EQ(w.bytes(), hex({1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0xFF, 0xFF, 0, 0}));

    RecordWriter n;
    n.write_u8(0xAB);
    n.write_i16(-2);
    n.write_i32(-123456789);
    n.write_f32(1.5f);
    n.write_f64(-0.1);
    RecordReader r(n.take());
    // The single byte comes first, so alignment padding before the wider numbers would raise the
    // size above 19.
    EXPECT_EQ(r.size(), 1u + 2 + 4 + 4 + 8);
    EXPECT_EQ(r.read_u8(), 0xAB);
    EXPECT_EQ(r.read_i16(), -2);
    EXPECT_EQ(r.read_i32(), -123456789);
    EXPECT_EQ(r.read_f32(), 1.5f);
    // Exact comparison is right even for -0.1, which binary cannot hold exactly, because the same
    // bits come back.
    EXPECT_EQ(r.read_f64(), -0.1);
    EXPECT_TRUE(r.at_end());
}

TEST(RecordWriter, IssueListMatchesTheKnownBytes) {
    // Heading, issue A, issue B, trailing empty row: Count 4, Items(0 To 4).
    auto items = DynamicArray<std::string>::bounds({{0, 4}});
    // Items 0, 3 and 4 stay empty and take two length bytes each.
    items(1) = "A";
    items(2) = "B";
    RecordWriter w;
    w.write_i32(4);
    w.write_array(items);
    // In order: the Count 4, one dimension, 5 elements from lower bound 0, an empty string, "A"
    // and "B" each behind a length of 1, and two empty strings.
    EXPECT_EQ(w.bytes(), hex({4, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x41, 1, 0,
                              0x42, 0, 0, 0, 0}));

    RecordReader r(w.take());
    EXPECT_EQ(r.read_i32(), 4);
    // Equality covers the bounds as well as the elements, so a lost lower bound would fail here.
    EXPECT_EQ(r.read_array<std::string>(), items);
}

TEST(RecordWriter, ArraysRunFirstIndexFastestAndMayHaveNoDimensions) {
    auto grid = DynamicArray<int16_t>::bounds({{0, 1}, {1, 3}});  // (0 To 1, 1 To 3)
    // The position is the first index less 0, plus twice the second less 1: (1, 1) lands at 1, (0,
    // 2) at 2 and (1, 3) at 1 + 2 * 2 = 5. The elements therefore run 0, 1, 2, 0, 0, 3.
    grid(1, 1) = 1;
    grid(0, 2) = 2;
    grid(1, 3) = 3;
    RecordWriter w;
    w.write_array(grid);
    w.write_array(DynamicArray<int16_t>());
    EXPECT_EQ(w.bytes(), hex({2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0,  // header
                              0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 3, 0,                     // elements
                              0, 0}));                                                // no dims
    RecordReader r(w.take());
    const auto back = r.read_array<int16_t>();
    EXPECT_EQ(back, grid);
    // The upper bound is not stored; it follows from lower bound 1 and 3 elements as 1 + 3 - 1.
    EXPECT_EQ(back.dims()[1].upper(), 3);
    // The second array begins right behind the first, so this also shows that the first read
    // stopped at the proper byte.
    EXPECT_EQ(r.read_array<int16_t>().dimension_count(), 0u);

    // Three ways to be wrong: the first index above its upper bound 1, the second below its lower
    // bound 1, and one index for two dimensions.
    EXPECT_EQ(error_number([&] { (void)grid(2, 1); }), basic::err::SubscriptOutOfRange);
    EXPECT_EQ(error_number([&] { (void)grid(0, 0); }), basic::err::SubscriptOutOfRange);
    EXPECT_EQ(error_number([&] { (void)grid(0); }), basic::err::SubscriptOutOfRange);
}

TEST(RecordStrings, UseTheAnsiCodePage) {
    RecordWriter w;
    w.write_string("caf\xC3\xA9 \xE2\x82\xAC");  // "café €"
    w.write_string("\xE4\xB8\xAD");              // a character Windows-1252 lacks
    // The lengths count code page bytes: the first text has 9 bytes in UTF-8 and 6 here, and the
    // three-byte character shrinks to a single "?".
    EXPECT_EQ(w.bytes(), hex({6, 0, 'c', 'a', 'f', 0xE9, ' ', 0x80, 1, 0, '?'}));

    // Bytes the code page leaves undefined survive a round trip.
    const Bytes undefined = hex({2, 0, 0x81, 0x9D});
    // The reader gets its own copy, so undefined is still there to compare with at the end.
    RecordReader r(undefined);
    RecordWriter again;
    again.write_string(r.read_string());
    EXPECT_EQ(again.bytes(), undefined);
}

TEST(RecordStrings, CodePageIsASetting) {
    // Stops at once if an earlier test left another code page set, since the rest would then
    // mislead.
    ASSERT_EQ(ansi_code_page(), kDefaultAnsiCodePage);
    set_ansi_code_page("CP1251");
    EXPECT_EQ(to_ansi("\xD0\x96"), "\xC6");  // Cyrillic Zhe
    EXPECT_EQ(from_ansi("\xC6"), "\xD0\x96");
    EXPECT_EQ(error_number([] { set_ansi_code_page("NO-SUCH-PAGE"); }),
              basic::err::InvalidProcedureCall);
    // The refused name left the earlier setting in force.
    EXPECT_EQ(ansi_code_page(), "CP1251");
    set_ansi_code_page(kDefaultAnsiCodePage);
    // The conversion follows the setting back: 0xE9 is é again.
    EXPECT_EQ(from_ansi("\xE9"), "\xC3\xA9");
}

TEST(RecordStrings, TheFirstCharacterTheCodePageLacksIsFound) {
    const std::string love = "Love \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // "Love" and four Hebrew letters
    EXPECT_EQ(first_character_lacking("Love"), std::nullopt);
    EXPECT_EQ(first_character_lacking("caf\xC3\xA9 \xE2\x82\xAC \xC2\x81"), std::nullopt);  // an undefined byte too
    // Only the first of the four missing letters comes back, as its complete UTF-8 sequence.
    EXPECT_EQ(first_character_lacking(love), "\xD7\xA9");
    // 0xFF can never occur in UTF-8; it is reported as U+FFFD, the replacement character.
    EXPECT_EQ(first_character_lacking("ab\xFF"), "\xEF\xBF\xBD");
    EXPECT_EQ(ansi_code_page_number(), 1252);

    EXPECT_EQ(code_page_name(1255), "WINDOWS-1255");
    EXPECT_EQ(code_page_name(932), "CP932");
    EXPECT_TRUE(code_page_available(code_page_name(1255)));
    // A name can be formed for a number that has no code page, so availability is a separate
    // question.
    EXPECT_FALSE(code_page_available(code_page_name(12345)));
    set_ansi_code_page(code_page_name(1255));
    EXPECT_EQ(ansi_code_page_number(), 1255);
    EXPECT_EQ(first_character_lacking(love), std::nullopt);
    // The roles are now swapped: the Hebrew letters fit and é is the one lacking.
    EXPECT_EQ(first_character_lacking("caf\xC3\xA9"), "\xC3\xA9");
    set_ansi_code_page(kDefaultAnsiCodePage);
}

// What the code page cannot hold reads as "?", as the file gives it back; each such letter is
// named once, in the order of the text.
TEST(RecordStrings, ATextIsKeptAsTheCodePageHoldsIt) {
    // A text, what remains of it in the code page, and the characters that were lost.
    struct Case {
        std::string text, kept;
        std::vector<std::string> lacking;
    };
    // The literal "ab\xFF" "c" is split because c is a hex digit and would otherwise be drawn into
    // the escape. The last case shows that a four-byte character costs one "?", not one for each
    // byte or UTF-16 half.
    const Case cases[] = {
        {"Ann", "Ann", {}},
        {"caf\xC3\xA9 \xE2\x82\xAC \xC2\x81", "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81", {}},  // an undefined byte is held
        {"\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xB0 question",  // a Cyrillic name, one letter twice
         "?????? question",
         {"\xD0\x96", "\xD1\x83", "\xD0\xBA", "\xD0\xBE", "\xD0\xB2", "\xD0\xB0"}},
        {"\xD0\x96\xD0\x96 and \xD0\x96", "?? and ?", {"\xD0\x96"}},
        {"ab\xFF" "c", "ab?c", {"\xEF\xBF\xBD"}},
        {"x \xF0\x9F\x98\x80", "x ?", {"\xF0\x9F\x98\x80"}},
    };
    for (const Case& c : cases) {
        const CodePageFit fit = fit_to_code_page(c.text);
        EXPECT_EQ(fit.text, c.kept) << c.text;
        EXPECT_EQ(fit.lacking, c.lacking) << c.text;
        // The fitted text must convert to the same bytes as the original, so that what is shown
        // agrees with what a record stores.
        EXPECT_EQ(to_ansi(fit.text), to_ansi(c.text)) << c.text;
    }
    set_ansi_code_page(code_page_name(1251));
    // Under this page the Cyrillic letter stays and é is lost, the reverse of the cases above.
    EXPECT_EQ(fit_to_code_page("\xD0\x96 caf\xC3\xA9").text, "\xD0\x96 caf?");
    set_ansi_code_page(kDefaultAnsiCodePage);
}

TEST(RecordStrings, TooLongIsRefusedBeforeAnythingIsWritten) {
    RecordWriter w;
    // Exactly at the limit, which is still accepted: 65535 bytes behind a 2-byte length.
    w.write_string(std::string(kMaxStringBytes, 'x'));
    const size_t before = w.size();
    EXPECT_EQ(before, 2 + kMaxStringBytes);
    EXPECT_EQ(error_number([&] { w.write_string(std::string(kMaxStringBytes + 1, 'x')); }),
              basic::err::Overflow);
    // An unchanged size shows that not even the length was written before the refusal.
    EXPECT_EQ(w.size(), before);

    // The limit counts ANSI bytes: 40000 two-byte UTF-8 characters are 40000 bytes.
    std::string accents;
    for (int i = 0; i < 40000; ++i) accents += "\xC3\xA9";
    // In UTF-8 this is 80000 bytes, so a limit applied before the conversion would refuse it.
    w.write_string(accents);
    EXPECT_EQ(w.size(), before + 2 + 40000);
}

TEST(RecordReader, BooleansOtherThanZeroReadAsTrue) {
    // The four values are 0, 1, -1 and 0x1234; the last three all come back as -1.
    RecordReader r(hex({0, 0, 1, 0, 0xFF, 0xFF, 0x34, 0x12}));
    EXPECT_EQ(r.read_boolean(), 0);
    EXPECT_EQ(r.read_boolean(), -1);
    EXPECT_EQ(r.read_boolean(), -1);
    EXPECT_EQ(r.read_boolean(), -1);
}

// One record with every kind of field, as the test database writes it.
Bytes sample_record() {
    // The order and types of these calls must match read_sample, which reads them back field by
    // field.
    RecordWriter w;
    w.write_string("Case");
    w.write_u8(2);
    w.write_i32(1);
    auto cells = DynamicArray<std::string>::bounds({{0, 1}, {0, 1}});
    // The first index runs fastest, so this is the second of four strings; the other three are
    // empty.
    cells(1, 0) = "cell";
    w.write_array(cells);
    w.write_boolean(true);
    w.write_array(DynamicArray<int16_t>::bounds({{0, 2}}));
    w.write_f64(2.5);
    // 67 bytes in all: 6 + 1 + 4 for the first three fields, 30 for the cells, 2 for the Boolean,
    // 16 for the integer array and 8 for the double.
    return w.take();
}

// The values are thrown away; what counts is whether the reading gets through to the end.
void read_sample(RecordReader& r) {
    (void)r.read_string();
    (void)r.read_u8();
    (void)r.read_i32();
    (void)r.read_array<std::string>({.dimensions = 2});
    (void)r.read_boolean();
    (void)r.read_array<int16_t>();
    (void)r.read_f64();
}

TEST(RecordReader, EveryShortFileIsAnErrorNeverASuccess) {
    // Reading the whole record first proves that the failures below come from the cuts alone.
    const Bytes whole = sample_record();
    {
        RecordReader r(whole);
        read_sample(r);
        EXPECT_TRUE(r.at_end());
    }
    // Cuts at every length from 0 to one byte short, so the end falls inside each field and also
    // between fields, where the next read must fail.
    for (size_t n = 0; n < whole.size(); ++n) {
        RecordReader r(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), "SubDB.ALD");
        try {
            read_sample(r);
            // Reached only when nothing was raised; it records the failure and lets the remaining
            // lengths run.
            ADD_FAILURE() << "a file cut to " << n << " bytes was read as whole";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), basic::err::InputPastEndOfFile);
            EXPECT_NE(std::string(e.what()).find("SubDB.ALD is short or damaged"), std::string::npos);
        }
    }
}

TEST(RecordReader, OldTailAfterTheRecordIsLeftAlone) {
    Bytes bytes = sample_record();
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    RecordReader r(bytes);
    read_sample(r);
    // Exactly the four added bytes remain, so the reader neither consumed them nor took them for
    // damage.
    EXPECT_EQ(r.remaining(), 4u);
}

TEST(RecordReader, DamagedArrayHeadersAreRefusedBeforeAllocating) {
    struct Case {
        const char* what;
        Bytes bytes;
        ArrayLimits limits;
    };
    // Most headers are wrong in one respect only. "Upper bound past 32 bits" has 4 bytes left,
    // enough for its two empty strings, so just the bound 2147483647 + 2 - 1 is refused. "More
    // elements than the record allows" has 6 bytes for three strings, so only the limit of 2 stops
    // it. "Huge count in a small file" passes the bound check and fails because 2 bytes cannot
    // hold 2147483647 strings.
    const std::vector<Case> cases = {
        {"negative dimension count", hex({0xFF, 0xFF}), {}},
        {"more dimensions than allowed", hex({3, 0}), {.max_dimensions = 2}},
        {"other dimension count than the record's", hex({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {.dimensions = 2}},
        {"negative element count", hex({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), {}},
        {"upper bound past 32 bits", hex({1, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}), {}},
        {"huge count in a small file", hex({1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0}), {}},
        {"product of counts overflows",
         hex({3, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0,
              0, 0, 0, 0}),
         {}},
        {"more elements than the record allows", hex({1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {.max_elements = 2}},
    };
    for (const Case& c : cases) {
        RecordReader r(c.bytes);
        EXPECT_EQ(error_number([&] { (void)r.read_array<std::string>(c.limits); }),
                  basic::err::InputPastEndOfFile)
            << c.what;
        // The position is back at the start of the header, even where several dimensions had been
        // read.
        EXPECT_EQ(r.offset(), 0u) << c.what;
    }
    // A file that never wrote its arrays holds a dimension count of 0, whatever the record says.
    RecordReader none(hex({0, 0}));
    EXPECT_EQ(none.read_array<std::string>({.dimensions = 2}).size(), 0u);
}

}  // namespace
}  // namespace platform::records
