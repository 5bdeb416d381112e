/*
 * Checks Variant, a value that carries its own type, and VariantArray, the array it can hold. The
 * as_ readers ask for the exact type, while cint, cdbl, cstr and their like convert. Arithmetic
 * and compare choose their working type from both operands. Failures are told apart by number: 6
 * for a value that does not fit, 9 for a bad index or dimension, 11 for a zero divisor and 13 for
 * a value of the wrong kind.
 */
#include "platform/basic/variant.h"

#include <gtest/gtest.h>

#include "platform/basic/tests/error_of.h"

namespace platform::basic {
namespace {

using testing::error_of;

// A Boolean counts as -1 when true, but its text is the word. The Single 0.1f shows as 0.1 while
// its number is the widened float, so the table needs the cast there.
TEST(Variant, KeepsTheTypeItWasGiven) {
    struct Case {
        Variant v;
        VarType type;
        const char* text;
        double number;
    } cases[] = {
        {Variant(), VarType::Empty, "", 0},
        {Variant(int16_t{-5}), VarType::Integer, "-5", -5},
        {Variant(int32_t{70000}), VarType::Long, "70000", 70000},
        {Variant(uint8_t{200}), VarType::Byte, "200", 200},
        {Variant(0.1f), VarType::Single, "0.1", static_cast<double>(0.1f)},
        {Variant(0.1), VarType::Double, "0.1", 0.1},
        {Variant(true), VarType::Boolean, "True", -1},
        {Variant(false), VarType::Boolean, "False", 0},
        {Variant("12.5"), VarType::String, "12.5", 12.5},
        {Variant::boolean16(-1), VarType::Boolean, "True", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << c.text;
        EXPECT_EQ(cstr(c.v), c.text);
        EXPECT_EQ(cdbl(c.v), c.number) << c.text;
    }
    // as_long refuses an Integer although its value would fit; clng is the way to convert.
    EXPECT_EQ(error_of([] { Variant(int16_t{1}).as_long(); }), 13);
    EXPECT_EQ(error_of([] { Variant("1").as_double(); }), 13);
}

// Equality here is strict: Empty is not the empty text, although compare() finds them equal, and
// two arrays with the same bytes still differ when they were made with different bounds.
TEST(Variant, IdentityIsTypeAndValue) {
    EXPECT_EQ(Variant(int16_t{1}), Variant(int16_t{1}));
    EXPECT_NE(Variant(int16_t{1}), Variant(int32_t{1}));  // unlike compare(), the type counts
    EXPECT_NE(Variant(), Variant(""));
    EXPECT_EQ(Variant(VariantArray::bytes({1, 2})), Variant(VariantArray::bytes({1, 2})));
    EXPECT_NE(Variant(VariantArray::bytes({1, 2})), Variant(VariantArray::bytes({1, 2}, 1)));
    EXPECT_EQ(describe(Variant(int16_t{5})), "Integer 5");
    EXPECT_EQ(describe(Variant("ab")), "String \"ab\"");
    // Each pair is a lower bound and a number of elements, not two bounds: {1, 3} is 1 To 3, and
    // {0, 2} is 0 To 1.
    EXPECT_EQ(describe(Variant(VariantArray(VarType::Long, {{1, 3}, {0, 2}}))), "Array(1 To 3, 0 To 1)");
}

TEST(Variant, ConversionsOfTexts) {
    struct Case {
        const char* text;
        int cint_error;
        int16_t cint_value;
    } cases[] = {
        {"2.5", 0, 2}, {" 3.5 ", 0, 4}, {"-7", 0, -7}, {"&HFF", 0, 255},
        {"", 13, 0},   {"abc", 13, 0},  {"12abc", 13, 0}, {"40000", 6, 0},
    };
    for (const Case& c : cases) {
        Variant v(c.text);
        EXPECT_EQ(error_of([&] { cint(v); }), c.cint_error) << '"' << c.text << '"';
        // A failing case has no value to compare, and calling cint outside error_of would throw
        // out of the test.
        if (c.cint_error == 0) {
            EXPECT_EQ(cint(v), c.cint_value) << c.text;
        }
    }
    EXPECT_EQ(clng(Variant("40000")), 40000);
    EXPECT_EQ(cbyte(Variant(int16_t{255})), 255);
    EXPECT_EQ(error_of([] { cbyte(Variant(int16_t{256})); }), 6);
    EXPECT_EQ(csng(Variant("0.1")), 0.1f);
    // The words True and False are taken in either case and with blanks around them. Other text
    // must be a number, where anything but 0 is true, or error 13 follows.
    EXPECT_TRUE(cbool(Variant(" true ")));
    EXPECT_FALSE(cbool(Variant("False")));
    EXPECT_TRUE(cbool(Variant("2")));
    EXPECT_EQ(cbool16(Variant(0.0)), 0);
    // The 16-bit form of true is -1, all bits set, so the 3 is not passed through.
    EXPECT_EQ(cbool16(Variant(int16_t{3})), -1);
    EXPECT_EQ(error_of([] { cbool(Variant("yes")); }), 13);
    // Val reads only the leading number and never fails on text.
    EXPECT_EQ(val(Variant("12abc")), 12);
    EXPECT_EQ(val(Variant()), 0);
    EXPECT_EQ(val(Variant(2.5f)), 2.5);
}

// These three kinds have neither a text nor a number. Converting one raises 13 and does not fall
// back to zero or an empty text, as Empty does.
TEST(Variant, ObjectsArraysAndMissingAreNotValues) {
    struct Thing : Object {};
    Variant obj(std::make_shared<Thing>());
    Variant arr(VariantArray(VarType::Double, {{0, 3}}));
    Variant missing = Variant::missing();
    for (const Variant* v : {&obj, &arr, &missing}) {
        EXPECT_EQ(error_of([&] { cstr(*v); }), 13);
        EXPECT_EQ(error_of([&] { cdbl(*v); }), 13);
    }
    EXPECT_TRUE(obj.is_object());
    EXPECT_TRUE(missing.is_missing());
    EXPECT_EQ(arr.element_type(), VarType::Double);
}

// Empty formats as 0 and a Boolean as its number. Text that reads as a number is converted first,
// while other text comes back unchanged and raises nothing. A Single must stay a Single on the
// way: 2.675f gives 2.68, but widened to a Double it would give 2.67.
TEST(Variant, FormatOfVariants) {
    EXPECT_EQ(format_number(Variant(), "0.0"), "0.0");
    EXPECT_EQ(format_number(Variant(2.675f), "0.00"), "2.68");
    EXPECT_EQ(format_number(Variant("2.5"), "0"), "3");
    EXPECT_EQ(format_number(Variant("n/a"), "0.0"), "n/a");
    EXPECT_EQ(format_number(Variant(true), "0"), "-1");
}

TEST(VariantArray, BoundsAndElements) {
    VariantArray a(VarType::Integer, {{1, 3}, {0, 2}});  // (1 To 3, 0 To 1)
    EXPECT_EQ(a.dimensions(), 2);
    EXPECT_EQ(a.lbound(1), 1);
    EXPECT_EQ(a.ubound(1), 3);
    EXPECT_EQ(a.ubound(2), 1);
    EXPECT_EQ(a.size(), 6u);
    a.set({3, 1}, Variant(2.5));  // stored as an Integer, rounded to even
    EXPECT_EQ(a.get({3, 1}).type(), VarType::Integer);
    EXPECT_EQ(a.get({3, 1}).as_integer(), 2);
    // The place of (3, 1) is (3 - 1) + (1 - 0) * 3 = 5, the last of the six elements.
    EXPECT_EQ(a.elements()[5].as_integer(), 2);  // first index varies fastest
    // An element that was never stored reads as the zero of the array's type.
    EXPECT_EQ(a.get({1, 0}).as_integer(), 0);

    // The first four have one index outside its bounds, and the last two have too few or too many
    // indexes. All raise error 9.
    for (auto idx : {std::initializer_list<int32_t>{0, 0}, {4, 0}, {1, 2}, {1, -1}, {1}, {1, 0, 0}})
        EXPECT_EQ(error_of([&] { a.get(idx); }), 9);
    EXPECT_EQ(error_of([&] { a.lbound(3); }), 9);
    // 40000 is a number too wide for an Integer element, which raises 6, while "x" is no number at
    // all, which raises 13.
    EXPECT_EQ(error_of([&] { a.set({1, 0}, Variant(40000)); }), 6);
    EXPECT_EQ(error_of([&] { a.set({1, 0}, Variant("x")); }), 13);
    EXPECT_EQ(a.get({1, 0}).as_integer(), 0);  // a failed store changes nothing

    // An array made without bounds has no dimensions, so it has a size of 0 but no upper bound to
    // ask for.
    VariantArray none;
    EXPECT_EQ(none.dimensions(), 0);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(error_of([&] { none.ubound(); }), 9);
}

TEST(VariantArray, ByteArraysStayPackedAndCopyWithTheVariant) {
    Variant v(VariantArray::bytes({1, 2, 3}));
    EXPECT_EQ(v.type(), VarType::Array);
    EXPECT_EQ(v.element_type(), VarType::Byte);
    Variant copy = v;
    copy.as_array().byte_data()[0] = 9;
    EXPECT_EQ(v.as_array().byte_data()[0], 1);  // arrays in variants are values
    EXPECT_EQ(copy.as_array().get({0}).as_byte(), 9);
    EXPECT_EQ(error_of([&] { copy.as_array().set({1}, Variant(300)); }), 6);
    // Each storage form has its own accessor: elements() refuses the packed bytes, and byte_data()
    // refuses an array of Doubles. Code that walks an array must look at the element type first.
    EXPECT_EQ(error_of([&] { v.as_array().elements(); }), 13);
    EXPECT_EQ(error_of([] { VariantArray(VarType::Double, {{0, 1}}).byte_data(); }), 13);
    Variant moved = std::move(copy);
    EXPECT_EQ(moved.as_array().ubound(), 2);
}

// The result takes the wider of the two types and moves up when the sum does not fit: Byte 200 +
// 56 gives an Integer, Integer 32767 + 1 a Long, and the largest Long + 1 a Double. Long with
// Single goes to Double because a float's 24-bit precision cannot hold every Long. Empty adopts
// the type of the other side, a Boolean works as an Integer, and text beside a number is read as a
// Double.
TEST(VariantArithmetic, ResultTypesFollowTheOperands) {
    struct Case {
        Variant a, b;
        VarType type;
        double value;
    } cases[] = {
        {Variant(), Variant(), VarType::Integer, 0},
        {Variant(), Variant(int16_t{5}), VarType::Integer, 5},  // Empty stays visible as an Integer 0
        {Variant(), Variant(2.5f), VarType::Single, 2.5},
        {Variant(), Variant(uint8_t{7}), VarType::Byte, 7},
        {Variant(true), Variant(), VarType::Integer, -1},
        {Variant(uint8_t{200}), Variant(uint8_t{55}), VarType::Byte, 255},
        {Variant(uint8_t{200}), Variant(uint8_t{56}), VarType::Integer, 256},  // Byte overflow widens
        {Variant(int16_t{32767}), Variant(int16_t{1}), VarType::Long, 32768},
        {Variant(int32_t{2147483647}), Variant(int16_t{1}), VarType::Double, 2147483648.0},
        {Variant(int16_t{1}), Variant(0.5f), VarType::Single, 1.5},
        {Variant(int32_t{1}), Variant(0.5f), VarType::Double, 1.5},  // Long with Single
        {Variant(0.5f), Variant(0.25), VarType::Double, 0.75},
        {Variant(true), Variant(int16_t{1}), VarType::Integer, 0},
        {Variant("1.5"), Variant(int16_t{1}), VarType::Double, 2.5},
    };
    for (const Case& c : cases) {
        Variant r = add(c.a, c.b);
        EXPECT_EQ(r.type(), c.type) << cstr(c.a) << " + " << cstr(c.b);
        EXPECT_EQ(cdbl(r), c.value) << cstr(c.a) << " + " << cstr(c.b);
    }
    // Two texts are joined, not added, and Empty leaves a text as it is. Text beside a number must
    // itself be a number, otherwise error 13 follows.
    EXPECT_EQ(cstr(add(Variant("ab"), Variant("cd"))), "abcd");
    EXPECT_EQ(add(Variant(), Variant("ab")), Variant("ab"));
    EXPECT_EQ(subtract(Variant(), Variant(int16_t{2})), Variant(int16_t{-2}));
    EXPECT_EQ(error_of([] { add(Variant("ab"), Variant(int16_t{1})); }), 13);
    EXPECT_EQ(subtract(Variant(int16_t{-32768}), Variant(int16_t{1})).type(), VarType::Long);
    EXPECT_EQ(multiply(Variant(int16_t{300}), Variant(int16_t{300})).as_long(), 90000);
    // concat turns both sides into text first, so 1 and 0.5 give "1" followed by "0.5", not a sum.
    EXPECT_EQ(cstr(concat(Variant(int16_t{1}), Variant(0.5))), "10.5");
    EXPECT_EQ(cstr(concat(Variant(), Variant("x"))), "x");
}

// Two Integers divide into a Double, so 1 / 4 is 0.25. A Single keeps its type beside an Integer,
// but a Long turns the result into a Double.
TEST(VariantArithmetic, Division) {
    EXPECT_EQ(divide(Variant(int16_t{1}), Variant(int16_t{4})).type(), VarType::Double);
    EXPECT_EQ(divide(Variant(1.0f), Variant(int16_t{3})).type(), VarType::Single);
    EXPECT_EQ(divide(Variant(1.0f), Variant(int32_t{3})).type(), VarType::Double);
    EXPECT_EQ(cdbl(divide(Variant(int16_t{1}), Variant(int16_t{4}))), 0.25);
    // Empty counts as 0 here. With a zero divisor the dividend decides the error: 1 / 0 raises 11,
    // but 0 / 0 raises 6.
    EXPECT_EQ(error_of([] { divide(Variant(int16_t{1}), Variant()); }), 11);
    EXPECT_EQ(error_of([] { divide(Variant(), Variant(0.0)); }), 6);  // 0 / 0
}

// The result is -1, 0 or 1. A number on either side makes the comparison numeric, so "-2" equals
// -2. Two texts are compared character by character: "10" comes before "9" because "1" does, and
// "b" comes after "B", so case counts. Empty equals both 0 and the empty text.
TEST(VariantCompare, NumbersTextsAndEmpty) {
    struct Case {
        Variant a, b;
        int result;
    } cases[] = {
        {Variant(), Variant(int16_t{0}), 0},
        {Variant(), Variant(""), 0},
        {Variant(int16_t{-1}), Variant(true), 0},
        {Variant(0.1f), Variant(0.1), 1},  // the Single is the nearest float, above 0.1
        {Variant("-2"), Variant(int16_t{-2}), 0},
        {Variant("10"), Variant("9"), -1},  // texts compare as texts
        {Variant("b"), Variant("B"), 1},
        {Variant(int32_t{3}), Variant(2.5), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(compare(c.a, c.b), c.result) << cstr(c.a) << " ? " << cstr(c.b);
    EXPECT_EQ(error_of([] { compare(Variant("abc"), Variant(int16_t{-1})); }), 13);
    // Text beside a number may also be a hexadecimal literal: &H10 is 16.
    EXPECT_TRUE(equals(Variant("&H10"), Variant(int16_t{16})));
}

}  // namespace
}  // namespace platform::basic
