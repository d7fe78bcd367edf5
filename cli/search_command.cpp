// search: the installer search of the window over the folders given.
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "search/folder_walk.h"
#include "search/installer_probe.h"
#include "search/search_scan.h"

namespace tavrix::cli {

int SearchCommand(const CliArguments& arguments) {
  StopSignal stopSignal;
  std::atomic<bool> stop = false;
  std::vector<UntestedItem> items;
  const FolderWalkOptions options;
  auto found = [&](const std::string& path) {
    items.push_back({items.size(), path});
    stop = StopSignal::Raised();
  };
  for (const std::string& path : arguments.operands) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) WalkSearchFolder(path, options, stop, found);
    else if (std::filesystem::exists(path, error) && IsSearchCandidate(path, options.processAllFiles)) found(path);
    else std::fprintf(stderr, "tavrix-cli: warning: no such folder: %s\n", path.c_str());
  }
  std::vector<std::string> installers;
  ScanSearchItems(items, kDefaultInnoDTCRBufferSize, stop, [&](std::size_t index, bool installer) {
    if (installer) installers.push_back(items[index].path);
    stop = StopSignal::Raised();
  });
  if (StopSignal::Raised()) return kExitStopped;
  if (arguments.json) {
    std::printf("{\"tested\": %zu, \"installers\": [", items.size());
    for (std::size_t i = 0; i < installers.size(); ++i)
      std::printf("%s%s", i ? ", " : "", JsonString(installers[i]).c_str());
    std::printf("]}\n");
  } else {
    for (const std::string& path : installers) std::printf("%s\n", path.c_str());
  }
  return kExitDone;
}

}  // namespace tavrix::cli
