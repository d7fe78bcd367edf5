// One list entry brought into the work folder for the internal viewer. Kept apart from the
// runner's header: the entry fetch and the runner each name their own run callback.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavrix {

// How one unpacker run ended, in plain terms.
enum class PlainRunEnd { Completed, Failed, Stopped };
struct PlainRun {
  PlainRunEnd end = PlainRunEnd::Failed;
  std::string output;
};
using PlainRunCommand = std::function<PlainRun(const std::string& commandLine)>;

struct EntryViewFetchInputs {
  std::string unpacker;    // UnpackerFileName
  std::string installer;   // LoadedInstaller
  std::string workFolder;  // ends with the separator
  bool withEmbedded = false;
};

enum class EntryViewFetchEnd {
  Ready,       // fetched now: the copy is to be deleted at close
  Reused,      // a copy of the listed size was there
  NameRefused, // the name cannot be placed in the work folder
  InUse,       // a stale copy cannot be deleted (Msg31)
  Failed,      // the runner failed (it told the user) or wrote no file
  Stopped,
};

struct EntryViewFetch {
  EntryViewFetchEnd end = EntryViewFetchEnd::Failed;
  std::string localCopy;  // W + N
  std::string name;       // N
};

// caption and name as the list holds them; run is called only when a run is needed.
EntryViewFetch FetchEntryForView(std::string_view caption, std::string_view name, std::uint64_t listedSize,
                                 const EntryViewFetchInputs& inputs, const PlainRunCommand& run);

}  // namespace tavrix
