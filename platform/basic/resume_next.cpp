#include "platform/basic/resume_next.h"

namespace platform::basic {

void ResumeNext::record(int32_t number, const char* text) {
    last_error_ = number;
    last_text_ = text ? text : "";
    ++failures_;
}

}  // namespace platform::basic
