/*
 * Checks the effective id, so a setuid-root program counts as administrator.
 */
#include "platform/user_rights.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavrix::platform {

#ifndef _WIN32
bool UserIsAdministrator() { return geteuid() == 0; }
#endif

}  // namespace tavrix::platform
