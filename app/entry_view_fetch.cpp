/*
 * Adapts the entry fetch to the viewer's plain run callback. The caller's PlainRunCommand is
 * wrapped into the fetch's DetectionCommand, and the fetch outcome is mapped back to
 * EntryViewFetchEnd. Run is only called from inside FetchToWorkFolder, and only when the fetch
 * needs a run.
 */
#include "app/entry_view_fetch.h"

#include "extract/entry_actions.h"
#include "extract/entry_fetch.h"

namespace tavrix {

namespace {

EntryViewFetchEnd EndOf(FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::Ready: return EntryViewFetchEnd::Ready;
    case FetchOutcome::Reused: return EntryViewFetchEnd::Reused;
    case FetchOutcome::NameRefused: return EntryViewFetchEnd::NameRefused;
    case FetchOutcome::CopyInUse: return EntryViewFetchEnd::InUse;
    case FetchOutcome::Failed: return EntryViewFetchEnd::Failed;
    case FetchOutcome::Stopped: return EntryViewFetchEnd::Stopped;
  }
  // This is reached only for a value outside the listed enumerators, and it reads as a failure.
  return EntryViewFetchEnd::Failed;
}

RunEnd EndOf(PlainRunEnd end) {
  switch (end) {
    case PlainRunEnd::Completed: return RunEnd::Completed;
    case PlainRunEnd::Stopped: return RunEnd::Stopped;
    case PlainRunEnd::Failed: break;
  }
  return RunEnd::Failed;
}

}  // namespace

EntryViewFetch FetchEntryForView(std::string_view caption, std::string_view name, std::uint64_t listedSize,
                                 const EntryViewFetchInputs& inputs, const PlainRunCommand& run) {
  FetchInputs fetch;
  fetch.unpacker = inputs.unpacker;
  fetch.installer = inputs.installer;
  fetch.workFolder = inputs.workFolder;
  fetch.withEmbedded = inputs.withEmbedded;
  // The wrapper holds run by reference; this is sound because the wrapper is used only during
  // FetchToWorkFolder, while run is alive.
  const DetectionCommand detectionRun = [&run](const std::string& command) {
    PlainRun ran = run(command);
    return DetectionRun{EndOf(ran.end), std::move(ran.output)};
  };
  const FetchResult result = FetchToWorkFolder(caption, name, listedSize, fetch, detectionRun);
  // The returned name is the name part SplitEntryPath takes from caption and name, not the full
  // list path.
  return {EndOf(result.outcome), result.localCopy, SplitEntryPath(caption, name).name};
}

}  // namespace tavrix
