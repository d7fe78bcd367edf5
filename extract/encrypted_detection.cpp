/*
 * Marks the list's untested rows as encrypted or not, in one of two ways: a single listing run
 * whose output names the encrypted paths, or one unpacker test run per row. Both share
 * DetectionHooks. stopRequested is polled before each row, progress gets the number of rows
 * passed, and the test method also logs each run's output. Rows already past Untested are left
 * alone, so a later pass only settles what an earlier one did not.
 */
#include "extract/encrypted_detection.h"

#include <unordered_map>

#include "core/ascii_text.h"
#include "extract/entry_command_run.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// Folder and name without the leading backslash, lower-cased, in a reused buffer.
void LowerPath(const FileList& list, std::size_t row, std::string& out) {
  std::string_view folder = list.Caption(row);
  if (!folder.empty() && folder.front() == '\\') folder.remove_prefix(1);
  const std::string_view name = list.Name(row);
  // Resizing rather than rebuilding keeps the buffer's capacity from row to row, since this runs
  // once per row.
  out.resize(folder.size() + name.size());
  std::size_t i = 0;
  for (char c : folder) out[i++] = AsciiLower(c);
  for (char c : name) out[i++] = AsciiLower(c);
}

bool Stop(const DetectionHooks& hooks) { return hooks.stopRequested && hooks.stopRequested(); }

}  // namespace

EncryptedMethod ChooseEncryptedMethod(std::string_view helpText) {
  return helpText.find("verbosely list encrypted files") != std::string_view::npos ? EncryptedMethod::Listing
                                                                                    : EncryptedMethod::Test;
}

std::vector<std::string> EncryptedPaths(std::string_view output) {
  std::vector<std::string> lines = SplitLines(output);
  // Only the first and last lines are checked for the banner and the summary, so a path elsewhere
  // that holds those words is kept.
  if (!lines.empty() && ContainsNoCase(lines.front(), "version detected")) lines.erase(lines.begin());
  if (!lines.empty() && ContainsNoCase(lines.back(), "are encrypted")) lines.pop_back();
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

EncryptedResult MarkFromEncryptedListing(FileList& list, const RunResult& run, const DetectionHooks& hooks) {
  EncryptedResult result;
  if (RunGaveNothing(run)) {
    result.stopped = run.outcome == RunOutcome::Stopped;
    return result;
  }
  // Each listed line may mark one row: duplicates in the listing need duplicates here.
  std::vector<std::string> lines = EncryptedPaths(run.output);
  // Counts per lower-cased path. Example: "a.txt" listed twice marks the first two untested rows
  // with that path; a third such row becomes NotEncrypted.
  std::unordered_map<std::string, std::size_t> remaining;
  remaining.reserve(lines.size());
  for (std::string& line : lines) ++remaining[AsciiLower(line)];

  result.ok = true;
  FileListUpdate batch(list);
  std::string path;
  // Progress is reported for every row, settled ones included, so the count reaches list.Count()
  // unless a stop breaks the loop.
  for (std::size_t row = 0; row < list.Count(); ++row) {
    if (Stop(hooks)) {
      result.stopped = true;
      break;
    }
    if (list.ItemAt(row).Encryption() == EncryptionState::Untested) {
      LowerPath(list, row, path);
      auto found = remaining.find(path);
      if (found != remaining.end() && found->second > 0) {
        --found->second;
        list.SetEncryption(row, EncryptionState::Encrypted);
        ++result.encrypted;
      } else {
        list.SetEncryption(row, EncryptionState::NotEncrypted);
      }
    }
    if (hooks.progress) hooks.progress(row + 1);
  }
  return result;
}

EncryptionState TestRunVerdict(const RunResult& run) {
  if (run.outcome == RunOutcome::Stopped) return EncryptionState::Untested;
  // This is checked before Failed, so a run that ends in an error but reports "no password" still
  // marks the file encrypted.
  if (ContainsNoCase(run.output, "no password")) return EncryptionState::Encrypted;
  // A failed run says nothing about the file; it stays untested rather than "no".
  if (run.outcome == RunOutcome::Failed) return EncryptionState::Untested;
  return EncryptionState::NotEncrypted;
}

EncryptedResult DetectEncryptedByListing(FileList& list, const EncryptedTestInputs& inputs, const RunCommand& run,
                                         const DetectionHooks& hooks) {
  // An empty list returns ok false without running anything.
  if (list.Count() == 0) return {};
  const auto command = EncryptedListCommand(inputs.unpacker, inputs.installer, inputs.withEmbedded);
  if (!command) return {};
  return MarkFromEncryptedListing(list, run(*command), hooks);
}

EncryptedResult DetectEncryptedByTest(FileList& list, const EncryptedTestInputs& inputs, const RunCommand& run,
                                      const DetectionHooks& hooks) {
  EncryptedResult result;
  if (list.Count() == 0) return result;
  // The whole-installer run must give output before any row is tested; when it gives nothing, no
  // row changes and ok stays false.
  const auto opening = DetailsCommand(inputs.unpacker, inputs.installer, false);
  if (!opening) return result;
  const RunResult first = run(*opening);
  if (RunGaveNothing(first)) {
    result.stopped = first.outcome == RunOutcome::Stopped;
    return result;
  }
  result.ok = true;
  for (std::size_t row = 0; row < list.Count(); ++row) {
    if (Stop(hooks)) {
      result.stopped = true;
      break;
    }
    if (list.ItemAt(row).Encryption() != EncryptionState::Untested) continue;
    std::string folder(list.Caption(row));
    if (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);
    const auto command = EncryptedTestCommand(inputs.unpacker, inputs.installer, inputs.workFolder, folder,
                                              list.Path(row), inputs.withEmbedded, EntryListFile(inputs.workFolder));
    if (!command) continue;  // a name the unpacker cannot be given stays untested
    // Testing shows only while the run is under way; the verdict set below always replaces it.
    list.SetEncryption(row, EncryptionState::Testing);
    const RunResult test = RunEntryCommand(*command, run);
    if (hooks.log) hooks.log(test.output);
    // A stop requested during the run discards its verdict, so the row goes back to Untested even
    // when the output was complete.
    const EncryptionState verdict = Stop(hooks) ? EncryptionState::Untested : TestRunVerdict(test);
    list.SetEncryption(row, verdict);
    if (verdict == EncryptionState::Encrypted) ++result.encrypted;
    if (hooks.progress) hooks.progress(row + 1);
    // A stopped run ends the loop after its own row was settled, even when stopRequested does not
    // report the stop.
    if (test.outcome == RunOutcome::Stopped) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

}  // namespace tavrix
