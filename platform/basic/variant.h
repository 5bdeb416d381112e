// Variant: a tagged value that keeps the type it was given. Empty counts as 0 in arithmetic
// and as "" as text. Conversions follow the program's rules: numbers are rounded half to
// even into integers (error 6 when they do not fit); a text that is not a number raises
// error 13 where a number is needed; Booleans are -1 and 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::basic {

// Type codes as the automation layer numbers them.
enum class VarType : int16_t {
    Empty = 0,
    Integer = 2,  // int16_t
    Long = 3,     // int32_t
    Single = 4,   // float
    Double = 5,   // double
    String = 8,
    Object = 9,
    Error = 10,  // an omitted optional argument arrives as this
    Boolean = 11,
    Variant = 12,  // element type of an array of variants only
    Byte = 17,     // uint8_t
    Array = 8192,
};

// Base of anything a Variant can hold as an object.
class Object {
public:
    virtual ~Object() = default;
};

class VariantArray;

class Variant {
public:
    Variant() = default;
    Variant(int16_t v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(uint8_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(bool v) : value_(Bool{v}) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(char* v) : value_(std::string(v)) {}
    // No other pointer may turn silently into a Boolean.
    template <class T>
    Variant(T*) = delete;
    Variant(std::shared_ptr<Object> v) : value_(std::move(v)) {}
    Variant(VariantArray v);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept = default;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept = default;
    ~Variant();

    // The value of an omitted optional argument (type Error, "parameter not found").
    static Variant missing();
    // A Boolean from the program's -1/0 form (any non-zero is true).
    static Variant boolean16(int16_t v) { return Variant(v != 0); }

    VarType type() const noexcept;
    // For an array: the element type; otherwise the same as type().
    VarType element_type() const noexcept;
    bool is_empty() const noexcept { return type() == VarType::Empty; }
    bool is_missing() const noexcept { return type() == VarType::Error; }
    bool is_array() const noexcept { return type() == VarType::Array; }
    bool is_object() const noexcept { return type() == VarType::Object; }
    // Integer, Long, Single, Double, Byte, Boolean or Empty.
    bool is_numeric() const noexcept;
    // True when cdbl would succeed: a number, Empty, Boolean or a text that reads as a number.
    bool is_number_like() const noexcept;

    // Exact-type access; error 13 when the Variant holds another type.
    int16_t as_integer() const;
    int32_t as_long() const;
    uint8_t as_byte() const;
    float as_single() const;
    double as_double() const;
    bool as_boolean() const;
    const std::string& as_string() const;
    const std::shared_ptr<Object>& as_object() const;
    const VariantArray& as_array() const;
    VariantArray& as_array();

private:
    struct Bool {
        bool v;
    };
    struct Missing {};
    using Array = std::unique_ptr<VariantArray>;
    std::variant<std::monostate, int16_t, int32_t, uint8_t, float, double, Bool, std::string,
                 std::shared_ptr<Object>, Missing, Array>
        value_;
};

// Bounds of one array dimension: lower bound and element count (count 0 is allowed).
struct ArrayBound {
    int32_t lower = 0;
    int32_t count = 0;
    int32_t upper() const { return lower + count - 1; }
};

// An array with bounds per dimension and one element type; the first index varies fastest
// in storage. Byte arrays keep their bytes packed. Indices outside the bounds raise error 9.
class VariantArray {
public:
    VariantArray() = default;  // no dimensions
    VariantArray(VarType element_type, std::vector<ArrayBound> bounds);
    // A one-dimensional array of bytes with the given lower bound.
    static VariantArray bytes(std::vector<uint8_t> data, int32_t lower = 0);

    VarType element_type() const noexcept { return element_type_; }
    int dimensions() const noexcept { return static_cast<int>(bounds_.size()); }
    const std::vector<ArrayBound>& bounds() const noexcept { return bounds_; }
    // Bounds of dimension dim (1-based); error 9 for a dimension the array lacks.
    int32_t lbound(int dim = 1) const;
    int32_t ubound(int dim = 1) const;
    size_t size() const noexcept;

    // Element at the indices (one per dimension). set converts the value to the element type.
    Variant get(std::initializer_list<int32_t> index) const;
    void set(std::initializer_list<int32_t> index, const Variant& value);

    // Packed storage of a Byte array (error 13 for another element type).
    std::vector<uint8_t>& byte_data();
    const std::vector<uint8_t>& byte_data() const;
    // Storage of any other array, in element order.
    std::vector<Variant>& elements();
    const std::vector<Variant>& elements() const;

private:
    size_t offset(std::initializer_list<int32_t> index) const;

    VarType element_type_ = VarType::Variant;
    std::vector<ArrayBound> bounds_;
    std::vector<uint8_t> bytes_;
    std::vector<Variant> elements_;
};

// Identity: the same type and the same value (arrays element by element, objects by
// address). Not the program's comparison, which is compare() below.
bool operator==(const Variant& a, const Variant& b);
bool operator==(const VariantArray& a, const VariantArray& b);
// "Integer 5", "String \"ab\"", "Empty": for test messages and the debug trace.
std::string describe(const Variant& v);
std::ostream& operator<<(std::ostream& out, const Variant& v);

// Conversions (CStr, CInt, CLng, CByte, CSng, CDbl, CBool). Empty gives 0, "" or false; a
// Boolean gives -1 or 0 as a number and "True"/"False" as text; a text is read strictly
// (error 13 when it is not a number; cbool also takes "True"/"False"). Objects, arrays and
// missing arguments raise error 13.
std::string cstr(const Variant& v);
double cdbl(const Variant& v);
float csng(const Variant& v);
int32_t clng(const Variant& v);
int16_t cint(const Variant& v);
uint8_t cbyte(const Variant& v);
bool cbool(const Variant& v);
// The -1/0 form of cbool.
int16_t cbool16(const Variant& v);

// Val of a Variant: a number as it is, Empty as 0, a text by its leading number.
double val(const Variant& v);

// Format of a Variant: numbers with the pattern (Single on its 7 digits), Empty as 0, a
// text that reads as a number as that number, any other text unchanged.
std::string format_number(const Variant& v, std::string_view pattern);

// Arithmetic with the program's type rules: the result takes the wider type of the two
// (Byte < Integer < Long < Single < Double; Long with Single gives Double), an integer
// result that overflows its type moves to the next wider one, Empty counts as Integer 0
// and a Boolean as Integer -1/0, a text is read as a Double. Two texts joined by add are
// concatenated; Empty added to a value gives that value unchanged. "/" always gives a Double (a Single when both sides are Single or narrower).
Variant add(const Variant& a, const Variant& b);
Variant subtract(const Variant& a, const Variant& b);
Variant multiply(const Variant& a, const Variant& b);
Variant divide(const Variant& a, const Variant& b);  // error 11 for division by zero
// Text concatenation (&): each side as cstr.
Variant concat(const Variant& a, const Variant& b);

// Comparison: -1, 0 or 1. Numbers (and Empty) compare as numbers; two texts compare by
// their bytes; a number against a text that reads as a number compares as numbers, any
// other text against a number raises error 13. Empty against a text compares as "".
int compare(const Variant& a, const Variant& b);
inline bool equals(const Variant& a, const Variant& b) { return compare(a, b) == 0; }

}  // namespace platform::basic
