/*
 * Keeps a fixed table of temporary file names, each with its own duplicated folder descriptor, for
 * a handler of the ending signals. The handler unlinks them and then re-raises the signal with its
 * default action. GuardTemporary fills a free slot, ReleaseTemporary empties it, and the handler
 * is installed by the first guard. The name is written before the descriptor is stored, so the
 * handler treats a slot as live only once its name is complete.
 */
#include "innounp/temporary_guard.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tavrix::innounp {

namespace {

constexpr int kSlots = 16;
constexpr std::size_t kNameSize = 96;

struct Slot {
  // The only field the handler checks to decide whether a slot is live.
  std::atomic<int> folder{-1};  // -1: free
  char name[kNameSize] = {};
};

Slot slots[kSlots];
std::atomic<bool> installed{false};

// Only async-signal-safe calls: unlinkat, signal, raise.
void RemoveAndEnd(int signal) {
  for (auto& slot : slots) {
    const int folder = slot.folder.load();
    if (folder >= 0) unlinkat(folder, slot.name, 0);
  }
  // Restoring the default action and raising again ends the process by the same signal.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Install() {
  // exchange lets the handlers be installed only once, however many files are guarded.
  if (installed.exchange(true)) return;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int GuardTemporary(int folder, const char* name) {
  // A name that would not fit with its terminator is refused, and the file stays unguarded.
  if (std::strlen(name) >= kNameSize) return -1;
  Install();
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].folder.load() != -1) continue;
    // The duplicate stays valid for the handler even if the caller closes its own descriptor;
    // close-on-exec keeps it out of executed programs.
    const int copy = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return -1;
    std::memcpy(slots[i].name, name, std::strlen(name) + 1);
    slots[i].folder.store(copy);
    return i;
  }
  return -1;
}

void ReleaseTemporary(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  // The slot is marked free before the descriptor is closed, so the handler never uses a closed
  // descriptor.
  const int folder = slots[slot].folder.exchange(-1);
  if (folder >= 0) close(folder);
}

}  // namespace tavrix::innounp
