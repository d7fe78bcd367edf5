// Temporary files being written below the target, removed by a signal handler should the
// run be ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE: no ".innounp-*.tmp" is left behind.
// The handler then ends the program by the same signal.
#pragma once
#include <csignal>

namespace tavrix::innounp {

// Holds back the signals that end a run while it lives, so that a temporary file is never
// created without being guarded: a signal in between would leave it behind.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Remembers `name` in the folder `folder` (the descriptor is duplicated); the slot to
// forget it by, or -1 when every slot is taken (the file is then only removed as usual).
int GuardTemporary(int folder, const char* name);
// Forgets the file of `slot` (renamed into place or removed already).
void ReleaseTemporary(int slot);

}  // namespace tavrix::innounp
