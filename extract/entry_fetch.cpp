/*
 * Brings one entry's local copy up to date below the work folder. A regular file of the listed
 * size is reused. Otherwise whatever is there is cleared, the unpacker's fetch command runs, and
 * the code checks that a regular file was written. The outcome names the step that ended the
 * fetch, and ran records whether the unpacker was started.
 */
#include "extract/entry_fetch.h"

#include <sys/stat.h>

#include <filesystem>

#include "extract/entry_actions.h"
#include "extract/entry_command_run.h"

namespace tavrix {

FetchResult FetchToWorkFolder(std::string_view caption, std::string_view name, std::uint64_t listedSize,
                              const FetchInputs& inputs, const RunCommand& run) {
  FetchResult result;
  const EntryPath entry = SplitEntryPath(caption, name);
  const auto copy = LocalCopyPath(inputs.workFolder, entry);
  if (!copy) {
    result.outcome = FetchOutcome::NameRefused;
    return result;
  }
  result.localCopy = *copy;
  const LocalCopy state = InspectLocalCopy(*copy, listedSize);
  if (state == LocalCopy::Reusable) {
    result.outcome = FetchOutcome::Reused;
    return result;
  }
  if (state == LocalCopy::Stale) {
    // remove deletes a link itself; a folder of that name is removed only when empty.
    std::error_code error;
    // A remove that returns false, a non-empty folder included, ends the fetch before the unpacker
    // runs.
    if (!std::filesystem::remove(*copy, error) || error) {
      result.outcome = FetchOutcome::CopyInUse;
      return result;
    }
  }
  const auto command = FetchCommand(inputs.unpacker, inputs.installer, LocalCopiesFolder(inputs.workFolder),
                                    entry.path, inputs.withEmbedded, inputs.passwordEnabled, inputs.password,
                                    EntryListFile(inputs.workFolder));
  if (!command) {
    result.outcome = FetchOutcome::NameRefused;
    return result;
  }
  result.ran = true;
  const RunResult fetched = RunEntryCommand(*command, run);
  std::error_code ignored;
  // The leftover is removed whether the run succeeded, failed or was stopped.
  std::filesystem::remove(FetchLeftover(inputs.workFolder), ignored);
  if (fetched.outcome == RunOutcome::Stopped) {
    result.outcome = FetchOutcome::Stopped;
    return result;
  }
  // The copy must be a plain file now, not something planted in its place.
  struct stat info {};
  const bool written = lstat(copy->c_str(), &info) == 0 && S_ISREG(info.st_mode);
  // Ready needs both output from the run and a regular file at the copy path; either one alone
  // gives Failed.
  result.outcome = !RunGaveNothing(fetched) && written ? FetchOutcome::Ready : FetchOutcome::Failed;
  return result;
}

}  // namespace tavrix
