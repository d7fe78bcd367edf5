// What the commands on entries and on the whole list work with: the open's context, the
// unpacker log, the Extract dialog's password, and the frame every such job runs in.
#pragma once
#include <cstdint>
#include <string>

#include "app/open_context.h"
#include "extract/detection_run.h"

namespace tavrix {

// The Extract dialog's password box: enabled for installers with encrypted files.
struct PasswordInput {
  bool enabled = false;
  std::string password;
};

struct EntryContext {
  OpenContext& open;
  LogPort& log;
  PasswordInput password;
  bool hasEncryptedFiles = false;  // the details found encryption
};

// The frame of a list or entry job: BusyFlag set and StopFlag cleared, Timer3 started,
// the activity text, the gauge at 0, the list disabled. The destructor undoes all of it
// (Timer3 stopped, "ready", list enabled and focused, elapsed panel cleared, BusyFlag as
// before) and clears StopFlag last.
class EntryJobFrame {
 public:
  // activityKey: the status text at the start, or nothing; gauge: show the progress strip.
  EntryJobFrame(OpenContext& context, const char* activityKey, bool gauge = true);
  ~EntryJobFrame();
  EntryJobFrame(const EntryJobFrame&) = delete;
  EntryJobFrame& operator=(const EntryJobFrame&) = delete;

  void Activity(const char* key);
  std::int64_t StartTick() const { return start_; }
  // Restarts Timer3 from another start, so a pause (a message) is not counted.
  void RestartFrom(std::int64_t start);

 private:
  OpenContext& c_;
  std::int64_t start_ = 0;
  bool wasBusy_ = false;
};

// The kFileDoesNotExist message with the installer's path when it is gone; true when it is there.
bool InstallerStillThere(OpenContext& context);

}  // namespace tavrix
