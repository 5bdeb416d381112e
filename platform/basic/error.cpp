/*
 * Gives run-time error numbers their standard texts and throws them as the program's exception
 * type. raise() builds an Error, whose constructor looks up the text when the caller passes none.
 */
#include "platform/basic/error.h"

namespace platform::basic {

std::string standard_error_text(int32_t number) {
    switch (number) {
    case err::InvalidProcedureCall: return "Invalid procedure call or argument";
    case err::Overflow: return "Overflow";
    case err::OutOfMemory: return "Out of memory";
    case err::InternalError: return "Internal error";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case err::DivisionByZero: return "Division by zero";
    case err::TypeMismatch: return "Type mismatch";
    case err::BadFileNameOrNumber: return "Bad file name or number";
    case err::FileNotFound: return "File not found";
    case err::BadFileMode: return "Bad file mode";
    case err::DiskFull: return "Disk full";
    case err::InputPastEndOfFile: return "Input past end of file";
    case err::PermissionDenied: return "Permission denied";
    case err::PathNotFound: return "Path not found";
    case err::InvalidPropertyValue: return "Invalid property value";
    case err::NotSettableAtDesignTime: return "Property cannot be set at design time";
    case err::NotSettableAtRunTime: return "Property cannot be set at run time";
    case err::EntryPointNotFound: return "Specified function not found in library";
    case err::KeyNotUnique: return "Key is not unique in collection";
    // Numbers without a case, such as 1002 and 1003, share this general text, so only number()
    // tells them apart.
    default: return "Application-defined or object-defined error";
    }
}

// An empty text counts as none given and is replaced by the standard one; what() then returns the
// chosen text.
Error::Error(int32_t number, const std::string& text)
    : std::runtime_error(text.empty() ? standard_error_text(number) : text), number_(number) {}

// Declared [[noreturn]], so callers can use it as a guard and go on without a return after it.
void raise(int32_t number, const std::string& text) { throw Error(number, text); }

}  // namespace platform::basic
