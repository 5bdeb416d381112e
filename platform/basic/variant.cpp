/*
 * Implements tagged values and arrays of them, together with the conversions, arithmetic and
 * comparison that work on them. Typed accessors read a value only in the type it holds; the
 * conversion functions build on them, mostly by widening to Double in cdbl and narrowing from
 * there. Arithmetic ranks the operand types first, computes in float or double, and then stores
 * the result in a type chosen from that rank. Array writes use the same conversions, so an element
 * set by index keeps the array's element type. Failures are raised as numbered errors and not
 * returned.
 */
#include "platform/basic/variant.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/rounding.h"
#include "platform/basic/trim.h"

namespace platform::basic {

// ---- Variant -------------------------------------------------------------------------

Variant::Variant(VariantArray v) : value_(std::make_unique<VariantArray>(std::move(v))) {}

// An array is held through a unique_ptr, so copying a Variant clones the whole array and the two
// never share elements. An object is held by shared_ptr, so both copies refer to the same one.
// Moving out of an array Variant leaves a null pointer under the Array tag, so give such a source
// a new value before copying or reading it.
Variant::Variant(const Variant& other) {
    if (auto* a = std::get_if<Array>(&other.value_)) value_ = std::make_unique<VariantArray>(**a);
    else {
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The lambda is instantiated for the Array alternative too, and a unique_ptr
                // cannot be copied, so that branch has to vanish at compile time.
                if constexpr (!std::is_same_v<T, Array>) value_ = x;
            },
            other.value_);
    }
}

// The copy is complete before the old value is released. If the copy throws, this Variant is
// unchanged, and assigning an element of its own array to it works because the element is cloned
// before the array is destroyed.
Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The unique_ptr needs the full VariantArray type to delete it, and the header declares Variant
// while that type is still incomplete.
Variant::~Variant() = default;

Variant Variant::missing() {
    Variant v;
    v.value_ = Missing{};
    return v;
}

// The case numbers are positions in the alternative list of value_, not VarType codes: position 3
// is uint8_t, whose code is 17. Inserting or reordering an alternative means renumbering here, and
// a new one added at the end would be reported as Array by the default.
VarType Variant::type() const noexcept {
    switch (value_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Integer;
    case 2: return VarType::Long;
    case 3: return VarType::Byte;
    case 4: return VarType::Single;
    case 5: return VarType::Double;
    case 6: return VarType::Boolean;
    case 7: return VarType::String;
    case 8: return VarType::Object;
    case 9: return VarType::Error;
    default: return VarType::Array;
    }
}

VarType Variant::element_type() const noexcept {
    if (auto* a = std::get_if<Array>(&value_)) return (*a)->element_type();
    return type();
}

bool Variant::is_numeric() const noexcept {
    switch (type()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Single:
    case VarType::Double:
    case VarType::Boolean: return true;
    default: return false;
    }
}

// Being noexcept, this has to catch the error parse_number raises for a number out of range;
// letting it escape would end the program.
bool Variant::is_number_like() const noexcept {
    if (is_numeric()) return true;
    if (auto* s = std::get_if<std::string>(&value_)) {
        try {
            return parse_number(*s).has_value();
        } catch (const Error&) {
            return false;  // beyond the Double range
        }
    }
    return false;
}

namespace {
// Nothing is converted here: as_long on an Integer 5 raises TypeMismatch and does not widen it.
// The returned reference points into the Variant and lasts only until that Variant is changed or
// destroyed.
template <class T, class V>
const T& exact(const V& value) {
    if (auto* p = std::get_if<T>(&value)) return *p;
    raise(err::TypeMismatch);
}
}  // namespace

int16_t Variant::as_integer() const { return exact<int16_t>(value_); }
int32_t Variant::as_long() const { return exact<int32_t>(value_); }
uint8_t Variant::as_byte() const { return exact<uint8_t>(value_); }
float Variant::as_single() const { return exact<float>(value_); }
double Variant::as_double() const { return exact<double>(value_); }
bool Variant::as_boolean() const { return exact<Bool>(value_).v; }
const std::string& Variant::as_string() const { return exact<std::string>(value_); }
const std::shared_ptr<Object>& Variant::as_object() const { return exact<std::shared_ptr<Object>>(value_); }
const VariantArray& Variant::as_array() const { return *exact<Array>(value_); }
VariantArray& Variant::as_array() {
    if (auto* p = std::get_if<Array>(&value_)) return **p;
    raise(err::TypeMismatch);
}

// ---- VariantArray --------------------------------------------------------------------

VariantArray::VariantArray(VarType element_type, std::vector<ArrayBound> bounds)
    : element_type_(element_type), bounds_(std::move(bounds)) {
    // Starts at 0 without dimensions, because an empty product would otherwise claim one element.
    // Counts 3 and 4 give 12 elements, and a count of 0 in any dimension gives none.
    size_t n = bounds_.empty() ? 0 : 1;
    for (const ArrayBound& b : bounds_) {
        // Checked before the cast below, which would turn a negative count into a huge size.
        if (b.count < 0) raise(err::SubscriptOutOfRange);
        n *= static_cast<size_t>(b.count);
    }
    if (element_type_ == VarType::Byte) {
        bytes_.assign(n, 0);
        return;
    }
    // Elements are filled with a zero of the declared type, so get returns the right type even
    // before the first set. Variant and Object elements start as Empty; Empty, Error and Array are
    // refused as element types.
    Variant initial;
    switch (element_type_) {
    case VarType::Integer: initial = Variant(int16_t{0}); break;
    case VarType::Long: initial = Variant(int32_t{0}); break;
    case VarType::Single: initial = Variant(0.0f); break;
    case VarType::Double: initial = Variant(0.0); break;
    case VarType::Boolean: initial = Variant(false); break;
    case VarType::String: initial = Variant(std::string()); break;
    case VarType::Variant:
    case VarType::Object: break;
    default: raise(err::TypeMismatch);
    }
    elements_.assign(n, initial);
}

VariantArray VariantArray::bytes(std::vector<uint8_t> data, int32_t lower) {
    VariantArray a;
    a.element_type_ = VarType::Byte;
    // The size has to be read before data is moved away on the next line, and it must fit an
    // int32_t. Three bytes with lower bound 1 give 1 To 3.
    a.bounds_ = {ArrayBound{lower, static_cast<int32_t>(data.size())}};
    a.bytes_ = std::move(data);
    return a;
}

int32_t VariantArray::lbound(int dim) const {
    if (dim < 1 || dim > dimensions()) raise(err::SubscriptOutOfRange);
    return bounds_[dim - 1].lower;
}

// A dimension with count 0 has its upper bound one below its lower, for example 0 To -1, so a loop
// from lbound to ubound runs zero times.
int32_t VariantArray::ubound(int dim) const {
    if (dim < 1 || dim > dimensions()) raise(err::SubscriptOutOfRange);
    return bounds_[dim - 1].upper();
}

size_t VariantArray::size() const noexcept {
    return element_type_ == VarType::Byte ? bytes_.size() : elements_.size();
}

// Each index is made relative to its lower bound and multiplied by the product of the counts
// before it. With bounds 0 To 2 and 1 To 4, the index (2, 3) gives 2 * 1 + 2 * 3 = 8.
size_t VariantArray::offset(std::initializer_list<int32_t> index) const {
    if (index.size() != bounds_.size()) raise(err::SubscriptOutOfRange);
    size_t off = 0;
    size_t stride = 1;
    size_t d = 0;
    for (int32_t i : index) {
        const ArrayBound& b = bounds_[d++];
        // Subtracting in 64 bits keeps a large index minus a negative lower bound from overflowing
        // before the range check.
        int64_t rel = static_cast<int64_t>(i) - b.lower;
        if (rel < 0 || rel >= b.count) raise(err::SubscriptOutOfRange);
        off += static_cast<size_t>(rel) * stride;
        stride *= static_cast<size_t>(b.count);
    }
    return off;
}

// Returns a copy, so changing the result leaves the array as it was; write back through set.
Variant VariantArray::get(std::initializer_list<int32_t> index) const {
    size_t off = offset(index);
    if (element_type_ == VarType::Byte) return Variant(bytes_[off]);
    return elements_[off];
}

// The index is checked before the value is converted, and a conversion that raises leaves the
// element untouched. Storing the text "7" in a Long array stores Long 7.
void VariantArray::set(std::initializer_list<int32_t> index, const Variant& value) {
    size_t off = offset(index);
    switch (element_type_) {
    case VarType::Byte: bytes_[off] = cbyte(value); break;
    case VarType::Integer: elements_[off] = Variant(cint(value)); break;
    case VarType::Long: elements_[off] = Variant(clng(value)); break;
    case VarType::Single: elements_[off] = Variant(csng(value)); break;
    case VarType::Double: elements_[off] = Variant(cdbl(value)); break;
    case VarType::Boolean: elements_[off] = Variant(cbool(value)); break;
    case VarType::String: elements_[off] = Variant(cstr(value)); break;
    // Takes a null object too, since that still has the type Object, but refuses Empty even though
    // new elements start that way.
    case VarType::Object:
        if (!value.is_object()) raise(err::TypeMismatch);
        elements_[off] = value;
        break;
    default: elements_[off] = value; break;
    }
}

// Callers may change the bytes but must not resize the vector: offset checks indices against
// bounds_ alone and would then reach past the storage.
std::vector<uint8_t>& VariantArray::byte_data() {
    if (element_type_ != VarType::Byte) raise(err::TypeMismatch);
    return bytes_;
}
const std::vector<uint8_t>& VariantArray::byte_data() const {
    if (element_type_ != VarType::Byte) raise(err::TypeMismatch);
    return bytes_;
}
// Writing through this reference skips the conversion done by set, so the caller has to keep the
// element type and the number of elements.
std::vector<Variant>& VariantArray::elements() {
    if (element_type_ == VarType::Byte) raise(err::TypeMismatch);
    return elements_;
}
const std::vector<Variant>& VariantArray::elements() const {
    if (element_type_ == VarType::Byte) raise(err::TypeMismatch);
    return elements_;
}

// ---- Identity ------------------------------------------------------------------------

bool operator==(const Variant& a, const Variant& b) {
    // Types are compared before values, so Integer 5 and Long 5 differ here although compare
    // returns 0 for them. Empty and missing carry no value, so two of either are equal.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case VarType::Empty:
    case VarType::Error: return true;
    case VarType::Integer: return a.as_integer() == b.as_integer();
    case VarType::Long: return a.as_long() == b.as_long();
    case VarType::Byte: return a.as_byte() == b.as_byte();
    case VarType::Single: return a.as_single() == b.as_single();
    case VarType::Double: return a.as_double() == b.as_double();
    case VarType::Boolean: return a.as_boolean() == b.as_boolean();
    case VarType::String: return a.as_string() == b.as_string();
    case VarType::Object: return a.as_object() == b.as_object();
    default: return a.as_array() == b.as_array();
    }
}

bool operator==(const VariantArray& a, const VariantArray& b) {
    // The element types must match before the storage is compared, since byte_data and elements
    // each raise for the wrong kind. Lower bounds count as well: the same three values under 0 To
    // 2 and 1 To 3 are different arrays.
    if (a.element_type() != b.element_type() || a.dimensions() != b.dimensions()) return false;
    for (int d = 0; d < a.dimensions(); ++d)
        if (a.bounds()[d].lower != b.bounds()[d].lower || a.bounds()[d].count != b.bounds()[d].count) return false;
    if (a.element_type() == VarType::Byte) return a.byte_data() == b.byte_data();
    return a.elements() == b.elements();
}

// An array is described by its bounds only, as in "Array(0 To 2, 1 To 4)"; its elements are not
// listed. A null object reads as "Nothing".
std::string describe(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty: return "Empty";
    case VarType::Error: return "Missing";
    case VarType::Integer: return "Integer " + cstr(v);
    case VarType::Long: return "Long " + cstr(v);
    case VarType::Byte: return "Byte " + cstr(v);
    case VarType::Single: return "Single " + cstr(v);
    case VarType::Double: return "Double " + cstr(v);
    case VarType::Boolean: return "Boolean " + cstr(v);
    case VarType::String: return "String \"" + v.as_string() + "\"";
    case VarType::Object: return v.as_object() ? "Object" : "Nothing";
    default: {
        const VariantArray& a = v.as_array();
        std::string out = "Array(";
        for (int d = 1; d <= a.dimensions(); ++d)
            out += (d > 1 ? ", " : "") + std::to_string(a.lbound(d)) + " To " + std::to_string(a.ubound(d));
        return out + ")";
    }
    }
}

std::ostream& operator<<(std::ostream& out, const Variant& v) { return out << describe(v); }

// ---- Conversions ---------------------------------------------------------------------

std::string cstr(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty: return {};
    case VarType::Integer: return general_number(v.as_integer());
    case VarType::Long: return general_number(v.as_long());
    case VarType::Byte: return general_number(v.as_byte());
    // Passed on as a float, because widening it first would add digits: a Single 0.1 becomes about
    // 0.10000000149 as a Double.
    case VarType::Single: return general_number(v.as_single());
    case VarType::Double: return general_number(v.as_double());
    case VarType::Boolean: return v.as_boolean() ? "True" : "False";
    case VarType::String: return v.as_string();
    default: raise(err::TypeMismatch);
    }
}

// The common route from any type to a number. Integer, Long, Byte and Single all fit a Double
// exactly, so nothing is lost before a caller narrows the result.
double cdbl(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty: return 0.0;
    case VarType::Integer: return v.as_integer();
    case VarType::Long: return v.as_long();
    case VarType::Byte: return v.as_byte();
    case VarType::Single: return v.as_single();
    case VarType::Double: return v.as_double();
    case VarType::Boolean: return v.as_boolean() ? -1.0 : 0.0;
    case VarType::String: return parse_number_or_raise(v.as_string());
    default: raise(err::TypeMismatch);
    }
}

// A Single keeps its own value; everything else narrows from its Double value.
float csng(const Variant& v) {
    if (v.type() == VarType::Single) return v.as_single();
    return csng(cdbl(v));
}

int32_t clng(const Variant& v) {
    if (v.type() == VarType::Long) return v.as_long();
    // Relies on the overload of clng that takes a double. Without it, the Double would convert
    // implicitly to a Variant and this function would call itself endlessly; csng, cint and cbyte
    // depend on theirs in the same way.
    return clng(cdbl(v));
}

int16_t cint(const Variant& v) {
    if (v.type() == VarType::Integer) return v.as_integer();
    return cint(cdbl(v));
}

uint8_t cbyte(const Variant& v) {
    if (v.type() == VarType::Byte) return v.as_byte();
    // True arrives here as -1.0, which lies below the range of a Byte.
    return cbyte(cdbl(v));
}

namespace {
// Folds only the letters A to Z, independent of locale; other bytes must match exactly.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Also strips line ends, which trim leaves in place by default. The result is a view into s and
// must not outlive it.
std::string_view trimmed(std::string_view s) { return trim(s, " \t\r\n"); }
}  // namespace

bool cbool(const Variant& v) {
    if (v.type() == VarType::Boolean) return v.as_boolean();
    // The words are tried first because cdbl reads text only as a number and would raise for them.
    // Other text is judged by its value, so "2" is true.
    if (v.type() == VarType::String) {
        std::string_view s = trimmed(v.as_string());
        if (equals_ignoring_case(s, "true")) return true;
        if (equals_ignoring_case(s, "false")) return false;
    }
    return cdbl(v) != 0.0;
}

int16_t cbool16(const Variant& v) { return cbool(v) ? int16_t{-1} : int16_t{0}; }

double val(const Variant& v) {
    // The explicit string_view selects the text overload; a plain std::string would convert
    // equally well to a Variant, making the call ambiguous.
    if (v.type() == VarType::String) return val(std::string_view(v.as_string()));
    return cdbl(v);
}

std::string format_number(const Variant& v, std::string_view pattern) {
    switch (v.type()) {
    case VarType::Single: return format_number(v.as_single(), pattern);
    case VarType::String: {
        std::optional<double> d = parse_number(v.as_string());
        if (!d) return v.as_string();
        return format_number(*d, pattern);
    }
    default: return format_number(cdbl(v), pattern);
    }
}

// ---- Arithmetic ----------------------------------------------------------------------

namespace {

// Rank of a numeric type in widening order.
int rank(VarType t) {
    // Empty and Boolean rank as Integer because they count as 0 and -1, and -1 does not fit a
    // Byte. Text ranks with Double, the type it is read as.
    switch (t) {
    case VarType::Byte: return 0;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return 1;
    case VarType::Long: return 2;
    case VarType::Single: return 3;
    case VarType::Double:
    case VarType::String: return 4;
    default: raise(err::TypeMismatch);
    }
}

// The higher rank wins, except for Long with Single: 16777217 is a valid Long that a Single cannot
// hold, so that pair moves up to Double.
int result_rank(const Variant& a, const Variant& b) {
    int ra = rank(a.type()), rb = rank(b.type());
    // Long with Single needs a Double to hold every Long exactly.
    if ((ra == 2 && rb == 3) || (ra == 3 && rb == 2)) return 4;
    return ra > rb ? ra : rb;
}

// Stores an exact result in the narrowest type from rank r on that holds it.
Variant make(double r, int rnk) {
    if (std::isinf(r) || std::isnan(r)) raise(err::Overflow);
    // Each range is tested before its cast, since casting an out-of-range double to an integer is
    // undefined. Byte 200 plus Byte 100 is 300, which falls through to Integer; Long 2147483647
    // plus 1 passes every case and stays a Double.
    switch (rnk) {
    case 0:
        if (r >= 0 && r <= 255) return Variant(static_cast<uint8_t>(r));
        [[fallthrough]];
    case 1:
        if (r >= -32768 && r <= 32767) return Variant(static_cast<int16_t>(r));
        [[fallthrough]];
    case 2:
        if (r >= -2147483648.0 && r <= 2147483647.0) return Variant(static_cast<int32_t>(r));
        return Variant(r);
    case 3: return Variant(csng(r));
    default: return Variant(r);
    }
}

template <class Op>
Variant arith(const Variant& a, const Variant& b, Op op) {
    // Ranking comes first, so an object, array or missing argument raises TypeMismatch before
    // anything is converted or computed.
    int rnk = result_rank(a, b);
    if (rnk == 3) {
        float r = op(csng(a), csng(b));
        if (std::isinf(r)) raise(err::Overflow);
        return Variant(r);
    }
    return make(op(cdbl(a), cdbl(b)), rnk);
}

}  // namespace

Variant add(const Variant& a, const Variant& b) {
    // Empty added to anything gives the other side as it is (a Boolean as an Integer).
    if (a.is_empty() || b.is_empty()) {
        // Handled ahead of arith, which would read a text operand as a number: Empty plus "ab" has
        // to give "ab" and not an error.
        const Variant& other = a.is_empty() ? b : a;
        if (other.is_empty()) return Variant(int16_t{0});
        if (other.type() == VarType::Boolean) return Variant(cint(other));
        if (other.is_numeric() || other.type() == VarType::String) return other;
        raise(err::TypeMismatch);
    }
    // Only two texts are joined: "2" and "3" give "23", while "2" and Integer 3 give Double 5.
    if (a.type() == VarType::String && b.type() == VarType::String) return Variant(a.as_string() + b.as_string());
    return arith(a, b, [](auto x, auto y) { return x + y; });
}

// Text has no special case here, so "5" minus "3" gives Double 2. Byte 3 minus Byte 5 gives
// Integer -2.
Variant subtract(const Variant& a, const Variant& b) {
    return arith(a, b, [](auto x, auto y) { return x - y; });
}

Variant multiply(const Variant& a, const Variant& b) {
    return arith(a, b, [](auto x, auto y) { return x * y; });
}

Variant divide(const Variant& a, const Variant& b) {
    int ra = rank(a.type()), rb = rank(b.type());
    double x = cdbl(a), y = cdbl(b);
    // Zero divided by zero raises Overflow; any other number divided by zero raises
    // DivisionByZero.
    if (y == 0.0) raise(x == 0.0 || std::isnan(x) ? err::Overflow : err::DivisionByZero);
    // True when at least one side is a Single and the other is a Single, Integer, Byte, Boolean or
    // Empty. Two Integers therefore divide as Doubles, so 1 / 2 gives Double 0.5, and a Long on
    // either side also forces Double.
    bool single = (ra == 3 || rb == 3) && ra != 2 && rb != 2 && ra <= 3 && rb <= 3;
    if (single) {
        float r = csng(a) / csng(b);
        if (std::isinf(r)) raise(err::Overflow);
        return Variant(r);
    }
    double r = x / y;
    if (std::isinf(r)) raise(err::Overflow);
    return Variant(r);
}

Variant concat(const Variant& a, const Variant& b) { return Variant(cstr(a) + cstr(b)); }

int compare(const Variant& a, const Variant& b) {
    const bool sa = a.type() == VarType::String, sb = b.type() == VarType::String;
    if (sa || sb) {
        // Text order applies only when neither side is a number: "10" sorts before "9", but "10"
        // against Integer 9 falls through to the numeric comparison and is greater.
        if ((sa || a.is_empty()) && (sb || b.is_empty())) {
            int c = cstr(a).compare(cstr(b));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
    double x = cdbl(a), y = cdbl(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace platform::basic
