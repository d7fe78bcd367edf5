// Listing the loaded installer again without fetching its script anew.
#include "app/busy_guard.h"
#include "app/open_pipeline.h"

namespace tavrix {

// Reruns only the listing over the script already fetched. It is refused while busy, with nothing
// loaded, or when the installer or every unpacker is missing.
bool OpenPipeline::ListAgain() {
  const std::string path = c_.state.LoadedInstaller;
  if (c_.state.BusyFlag || path.empty() || !Available(path)) return false;
  BusyGuard busy(c_.state.BusyFlag);
  // Drops are refused and the selection cleared before the list is disabled and refilled.
  c_.window.AcceptDrops(false);
  c_.window.DeselectAll();
  c_.window.EnableList(false);
  // Progress off: the listing drives its own strip and taskbar progress.
  const RunCommand run = [this](const std::string& command) { return c_.runner.RunUnpacker(command, false); };
  listing_ = ListInstallerFiles(path, c_, run);
  c_.window.ApplyListing(listing_);
  c_.window.EnableList(true);
  c_.window.AcceptDrops(true);
  return true;
}

}  // namespace tavrix
