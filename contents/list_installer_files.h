// ListInstallerFiles: asks the unpacker for the listing and fills the list, the status
// panels and the two selection menus from it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/ports.h"
#include "contents/listing_parser.h"
#include "contents/selection_menus.h"

namespace tavrix {

class FileList;
class LanguageTexts;
class TypeIconIndex;

// "hh:nn:ss" of a span of milliseconds.
std::string ElapsedText(std::int64_t milliseconds);

// The main window's parts the listing touches besides the ports; any may be left empty.
struct ListingHooks {
  std::function<void()> clearTextViews;            // strings list and viewer
  std::function<void(bool enabled)> enableList;    // the list view
  std::function<void()> focusList;                 // unless the list-search box has the focus
  std::function<void(bool shown)> showProgressStrip;
  std::function<void(int state)> taskbarState;     // 0 none, 2 normal
};

// Runs one unpacker command; the open pipeline passes RunUnpacker (progress mode off).
// It returns the unpacker's output, or "error", "break" or "" when the run failed or stopped.
using RunListingCommand = std::function<std::string(const std::string& commandLine)>;

struct ListingContext {
  AppState& state;
  const LanguageTexts& texts;
  MessagePort& messages;
  ProgressPort& progress;
  PumpPort& pump;
  ClockPort& clock;
  FileList& list;
  TypeIconIndex& icons;
  RunListingCommand runUnpacker;
  ListingHooks hooks;
  bool processEmbeddedFiles = false;     // processinternalembeddedfiles1
  std::optional<std::int64_t> startTick;  // start of Timer3 when it already runs
};

struct ListingResult {
  bool listed = false;   // false: the run failed or stopped before output; the old list stays
  bool stopped = false;  // stopped while reading lines: the entries so far stay, no menus
  ListingFill fill;
  int detectBundledTag = 0;  // 1 when some entry may be a bundled installer
  bool menusBuilt = false;
  std::vector<TypeMenuItem> typeMenu;
  FolderMenu folderMenu;
  bool enableExtract = false;  // enable the Extract button; false leaves it as it was
  std::array<std::string, 4> totals;  // status panels 0 to 3
};

ListingResult ListInstallerFiles(const std::string& installerPath, ListingContext& context);

}  // namespace tavrix
