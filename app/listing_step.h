// The open's listing step: asks the unpacker for the listing and fills the list, the status
// panels and the two selection menus from it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contents/listing_parser.h"
#include "contents/selection_menus.h"
#include "unpacker/runner.h"

namespace tavrix {

struct OpenContext;

// "hh:nn:ss" of a span of milliseconds.
std::string ElapsedText(std::int64_t milliseconds);

struct ListingResult {
  bool listed = false;   // false: the run failed or stopped before output; the old list stays
  bool stopped = false;  // the run or the fill was stopped: the entries so far stay, no menus
  ListingFill fill;
  bool mayHoldBundled = false;  // some entry may be a bundled installer
  bool menusBuilt = false;
  std::vector<TypeMenuItem> typeMenu;
  FolderMenu folderMenu;
  bool enableExtract = false;  // enable the Extract button; false leaves it as it was
  std::array<std::string, 4> totals;  // status panels 0 to 3
};

// Runs the listing command through run (the open passes the runner, progress off) and
// fills the list in slices from the event loop, so Stop and the window stay alive.
// startTick: start of Timer3 when it already runs.
ListingResult ListInstallerFiles(const std::string& installerPath, OpenContext& context, const RunCommand& run,
                                 std::optional<std::int64_t> startTick = std::nullopt);

}  // namespace tavrix
