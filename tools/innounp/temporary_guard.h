// Temporary files being written below the target, removed by a signal handler should the
// run be ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE: no ".innounp-*.tmp" is left behind.
// The handler then ends the program by the same signal.
#pragma once

namespace tavrix::innounp {

// Remembers `name` in the folder `folder` (the descriptor is duplicated); the slot to
// forget it by, or -1 when every slot is taken (the file is then only removed as usual).
int GuardTemporary(int folder, const char* name);
// Forgets the file of `slot` (renamed into place or removed already).
void ReleaseTemporary(int slot);

}  // namespace tavrix::innounp
