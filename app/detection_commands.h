// The View menu's detections of encrypted files and bundled installers, and the automatic
// detection of encrypted files after an open.
#pragma once
#include "app/entry_context.h"
#include "contents/setup_details.h"

namespace tavrix {

// Whether the unpacker lists encrypted files itself: its help text (a run without
// arguments) says "verbosely list encrypted files". The log is cleared afterwards.
bool UnpackerListsEncrypted(EntryContext& context);

struct DetectionOutcome {
  bool ran = false;      // the per-entry phase was reached
  bool stopped = false;
  bool beep = false;     // a manual run finished without error and was not stopped
  std::size_t found = 0; // rows marked encrypted / bundled installers found
};

// Marks every untested row "encrypted" or "no", by the unpacker's own listing when it has
// one, else by one test run per file.
DetectionOutcome DetectEncryptedFiles(EntryContext& context, bool manual);

// Extracts the candidate rows into the work folder's test folder and marks the installers
// among them; reports the count (Msg42/Msg43). Sets AppState::BundledFound when any is found.
DetectionOutcome DetectBundledInstallers(EntryContext& context);

// The open's last step: the detection runs when AutodetectEncFiles is on and the details
// found encrypted files.
void DetectEncryptedAfterOpen(EntryContext& context, const DetailsWindowState& details);

}  // namespace tavrix
