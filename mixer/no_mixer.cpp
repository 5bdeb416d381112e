/*
 * Logs a mixer call in calls before it raises error 5 for a name listed in failing; the match is
 * on the bare name, so "SetLineInVol" fails at whatever volume is passed.
 */
#include "mixer/no_mixer.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace mixer {

void NoMixer::record(const std::string& name) {
    calls.push_back(name);
    if (std::find(failing.begin(), failing.end(), name) != failing.end())
        platform::basic::raise(platform::basic::err::InvalidProcedureCall);
}

void NoMixer::record(const std::string& name, int32_t value) {
    calls.push_back(name + "(" + std::to_string(value) + ")");
    if (std::find(failing.begin(), failing.end(), name) != failing.end())
        platform::basic::raise(platform::basic::err::InvalidProcedureCall);
}

}  // namespace mixer
