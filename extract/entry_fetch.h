// Brings one entry of the installer into the work folder by a single unpacker run, reusing a
// copy of the right size that is there already.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "extract/detection_run.h"

namespace tavrix {

struct FetchInputs {
  std::string unpacker;
  std::string installer;
  std::string workFolder;
  bool withEmbedded = false;
  bool passwordEnabled = false;
  std::string password;
};

enum class FetchOutcome {
  Ready,        // fetched now: add the copy to the files deleted at close
  Reused,       // a copy of the listed size was there: no run
  NameRefused,  // the entry's name cannot be placed in the work folder or passed to the unpacker
  CopyInUse,    // a stale copy cannot be deleted (Msg31 with the name)
  Failed,       // the runner failed (it told the user) or wrote no file
  Stopped,      // Stop was pressed
};

struct FetchResult {
  FetchOutcome outcome = FetchOutcome::Failed;
  std::string localCopy;  // the entry's own copy below <W>Copies/
  bool ran = false;       // the unpacker ran: the status showed the extracting text
};

inline bool CopyIsReady(const FetchResult& result) {
  return result.outcome == FetchOutcome::Ready || result.outcome == FetchOutcome::Reused;
}

// caption and name as the list holds them, listedSize the entry's byte size.
FetchResult FetchToWorkFolder(std::string_view caption, std::string_view name, std::uint64_t listedSize,
                              const FetchInputs& inputs, const RunCommand& run);

}  // namespace tavrix
