/*
 * Looks the uid up with the reentrant getpwuid_r; a failed lookup and a missing entry both end in
 * the number.
 */
#include "app/user_name.h"

#include <pwd.h>

#include <vector>

namespace app {

std::string user_name(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "with the number " + std::to_string(uid);
}

}  // namespace app
