// The name a user of the machine goes by, for what the program tells about files.
#pragma once

#include <sys/types.h>

#include <string>

namespace app {

// The login name of uid; "with the number N" where the machine knows no name for it, so that
// "the user " + user_name(uid) reads right either way.
std::string user_name(uid_t uid);

}  // namespace app
