/*
 * Runs the installer probe over untested items and opens one item on request. ScanSearchItems only
 * reports its results through the callback. OpenSearchItem tests an item and records the result in
 * the list directly.
 */
#include "search/search_scan.h"

#include "search/installer_probe.h"

namespace tavrix {

bool ScanSearchItems(const std::vector<UntestedItem>& items, std::int64_t bufferSize,
                     const std::atomic<bool>& stop,
                     const std::function<void(std::size_t index, bool installer)>& onResult) {
  for (const UntestedItem& item : items) {
    // Stop is checked only between items, so a probe already running is finished and reported.
    if (stop) return false;
    onResult(item.index, ProbeInstaller(item.path, bufferSize));
  }
  return true;
}

SearchOpenAction OpenSearchItem(SearchList& list, std::size_t index, bool mainWindowBusy,
                                std::int64_t bufferSize) {
  if (index >= list.Items().size()) return SearchOpenAction::Beep;
  if (list.Items()[index].status == "unk") {
    const bool installer = ProbeInstaller(list.Items()[index].FullPath(), bufferSize);
    list.SetResult(index, installer);
    // The counter is raised directly here instead of being recounted.
    if (installer) ++list.installersFound;
  }
  // An untested item is probed and recorded even while the window is busy; only the action is
  // withheld.
  if (mainWindowBusy) return SearchOpenAction::Beep;
  return list.Items()[index].status == "yes" ? SearchOpenAction::OpenInstaller
                                             : SearchOpenAction::OpenUnrecognised;
}

}  // namespace tavrix
