// The one error type of the program: an exception carrying the standard run-time error number.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::basic {

namespace err {
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t InternalError = 51;  // a failure that carries no number of its own
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t BadFileNameOrNumber = 52;
constexpr int32_t FileNotFound = 53;  // also: shared library not found
constexpr int32_t BadFileMode = 54;
constexpr int32_t DiskFull = 61;
constexpr int32_t InputPastEndOfFile = 62;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t PathNotFound = 76;
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t InvalidPropertyValue = 380;
constexpr int32_t NotSettableAtDesignTime = 382;
constexpr int32_t NotSettableAtRunTime = 393;
constexpr int32_t EntryPointNotFound = 453;  // function missing in a shared library
constexpr int32_t KeyNotUnique = 35602;      // tree view: key is not unique in collection
constexpr int32_t DispatchWrongByteArray = 1002;
constexpr int32_t DispatchWrongByteArrayKind = 1003;
}  // namespace err

// Standard message text of an error number ("Overflow", "Subscript out of range", ...).
std::string standard_error_text(int32_t number);

class Error : public std::runtime_error {
public:
    explicit Error(int32_t number, const std::string& text = {});
    int32_t number() const noexcept { return number_; }

private:
    int32_t number_;
};

[[noreturn]] void raise(int32_t number, const std::string& text = {});

}  // namespace platform::basic
