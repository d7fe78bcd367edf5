// Whether the program runs with the system's administrator rights.
#pragma once

namespace tavrix::platform {

// On Linux: the effective user id is 0 (root).
bool UserIsAdministrator();

}  // namespace tavrix::platform
