// search: the installer search of the window over the folders given.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "cli/commands.h"
#include "cli/installer_facts.h"
#include "cli/json_text.h"
#include "search/folder_walk.h"
#include "search/installer_probe.h"
#include "search/search_scan.h"

namespace tavrix::cli {

namespace {

// Each installer opened as info opens it, for its version, application and file count;
// one that cannot be opened (a message said why) has them null. False when one failed.
bool PrintJson(const std::vector<std::string>& installers, std::size_t tested, const CliArguments& arguments) {
  // "tested" counts every candidate that was scanned, not just the installers found.
  std::string out = "{" + JsonSchemaMember() + ", \"tested\": " + std::to_string(tested) + ", \"installers\": [";
  bool allRead = true;
  CliSession session;
  const bool prepared = session.Prepare(arguments.uiLanguage);
  // A stop ends the loop early, and the check after the loop then drops the half-built text
  // without printing any of it.
  for (std::size_t i = 0; i < installers.size() && !StopSignal::Raised(); ++i) {
    out += i ? ",\n  {\"path\": " : "\n  {\"path\": ";
    out += JsonString(installers[i]);
    // When Prepare failed, every installer gets null facts and the result is false.
    if (prepared && session.Open(installers[i], false)) {
      const InstallerFacts facts = ReadInstallerFacts(session);
      out += ", \"version\": " + JsonText(facts.version) + ", \"unicode\": " + JsonBool(facts.unicode) +
             ", \"application\": " + JsonText(facts.application) +
             ", \"fileCount\": " + std::to_string(facts.fileCount) + "}";
    } else {
      allRead = false;
      out += ", \"version\": null, \"unicode\": null, \"application\": null, \"fileCount\": null}";
    }
  }
  if (StopSignal::Raised()) return false;
  // An empty list closes as "[]}" on the same line; otherwise the closing bracket gets its own
  // line.
  out += installers.empty() ? "]}\n" : "\n]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return allRead;
}

}  // namespace

int SearchCommand(const CliArguments& arguments) {
  StopSignal stopSignal;
  // The walk and the scan share this flag, and each callback refreshes it from the signal flag, so
  // Ctrl+C ends either phase.
  std::atomic<bool> stop = false;
  std::vector<UntestedItem> items;
  const FolderWalkOptions options;
  auto found = [&](const std::string& path) {
    // The index is the item's position in items, which is how the scan callback maps an index back
    // to its path.
    items.push_back({items.size(), path});
    stop = StopSignal::Raised();
  };
  bool missing = false;
  for (const std::string& path : arguments.operands) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      WalkSearchFolder(path, options, stop, found);
    } else if (std::filesystem::exists(path, error)) {
      // A file named directly is tested only if it passes the same candidate rule the folder walk
      // uses.
      if (IsSearchCandidate(path, options.processAllFiles)) found(path);
    } else {
      std::fprintf(stderr, "tavrix-cli: error: no such folder: %s\n", path.c_str());
      // A missing operand does not end the search; the remaining ones are still searched, and the
      // exit code reports the failure.
      missing = true;
    }
  }
  std::vector<std::string> installers;
  ScanSearchItems(items, kDefaultInnoDTCRBufferSize, stop, [&](std::size_t index, bool installer) {
    if (installer) installers.push_back(items[index].path);
    stop = StopSignal::Raised();
  });
  if (StopSignal::Raised()) return kExitStopped;
  // Sorting makes the output independent of the order the scan reports results in.
  std::sort(installers.begin(), installers.end());
  bool allRead = true;
  if (arguments.json) {
    allRead = PrintJson(installers, items.size(), arguments);
    if (StopSignal::Raised()) return kExitStopped;
  } else {
    for (const std::string& path : installers) std::printf("%s\n", path.c_str());
  }
  // The run fails when any operand was missing or any JSON entry could not be opened, even though
  // every installer found was printed.
  return missing || !allRead ? kExitFailed : kExitDone;
}

}  // namespace tavrix::cli
