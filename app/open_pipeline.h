// Opening an installer: the identification gate, the open pipeline and its script fetch.
// The five ways an installer arrives (start-up, Open dialog, drop, recent file, search)
// are in open_entries.cpp.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/listing_step.h"
#include "app/open_context.h"
#include "app/open_gate.h"

namespace tavrix {

// Where an open came from; the gate's buttons and the recent-files step depend on it.
enum class OpenEntry { StartUp, OpenDialog, Drop, RecentFile, Search };
// (The gate's pure decisions and the drop rules live in app/open_gate.h.)

class OpenPipeline {
 public:
  explicit OpenPipeline(OpenContext context);

  // Gate and pipeline with BusyFlag set and drops refused (both restored). Refused
  // silently while BusyFlag is already set. force skips the gate ("-ForceLoad").
  // True when the script was fetched (the installer is now LoadedInstaller).
  bool OpenInstaller(const std::string& path, OpenEntry entry, bool force = false);
  // The pipeline with the force flag; nothing when the file or the unpacker is missing.
  bool OpenForced(const std::string& path);
  // The installer search's open: nothing when the file or the unpacker is missing;
  // else the gate and the pipeline.
  bool OpenChecked(const std::string& path);
  // The pipeline's first step: the script through the unpacker, then LoadScript.
  bool FetchScript(const std::string& path, bool force);
  // Files dropped on the main window: Msg22 while busy, Msg23 for other types, the
  // installer search for several items or a folder; otherwise opens the file.
  void HandleDrop(const std::vector<std::string>& paths);
  // A click on a recent path: opens it (without re-adding it), or offers to remove it
  // (Msg24) when the file is gone.
  void OpenRecent(const std::string& path);
  // Lists the loaded installer's files again, after an option that changes the listing
  // was switched. Nothing while busy or when the file or the unpacker is missing.
  bool ListAgain();
  // The housekeeping items of the recent-files menu.
  void ClearNonExistentRecent();
  void ClearAllRecent();

  // The details state the last open produced (the window applies it at each open).
  const DetailsWindowState& Details() const { return details_; }
  const ListingResult& LastListing() const { return listing_; }

 private:
  GateAnswer Gate(const std::string& path, OpenEntry entry, bool force);
  bool RunPipeline(const std::string& path, OpenEntry entry, bool force);
  bool Available(const std::string& path) const;  // the file and the unpacker exist
  // The status after a script fetch that did not succeed: stopped, or ready.
  void FetchFailed(bool stopped = false);
  // Ends an open that a Stop reached between two steps.
  bool StoppedBetweenSteps();

  OpenContext c_;
  DetailsWindowState details_;
  ListingResult listing_;
  std::optional<std::int64_t> fetchStart_;  // Timer3's start, handed on to the listing
};

}  // namespace tavrix
