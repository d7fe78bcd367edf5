/*
 * Finds which candidate rows of the installer's file list are installers themselves. DetectBundled
 * first runs a details command, then takes one of two paths. Without encrypted files, all
 * candidates are extracted in one run from a list file and judged afterwards. With encrypted
 * files, each candidate is extracted in its own run with the password. Each extracted copy found
 * below the test folder goes through the isInstaller hook, and its row is marked Bundled or No;
 * rows with no copy stay candidates. The list file and test folder are cleared first, and again on
 * every exit once extraction has begun.
 */
#include "extract/bundled_detection.h"

#include <filesystem>

#include "contents/contained_path.h"
#include "core/ascii_text.h"
#include "platform/code_page.h"
#include "extract/entry_command_run.h"
#include "settings/message_keys.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// remove_all deletes a link itself, never what it points to.
void RemoveFolder(const std::string& path) {
  // The error_code overload keeps a missing or undeletable folder from throwing; what is left is
  // simply ignored.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// A detection without a stopRequested hook never stops early.
bool Stop(const DetectionHooks& hooks) { return hooks.stopRequested && hooks.stopRequested(); }

std::string FolderOf(const FileList& list, std::size_t row) {
  // The caption with one leading backslash dropped, e.g. "\sub" becomes "sub", is passed as the
  // entry's folder to the per-file command.
  std::string folder(list.Caption(row));
  if (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);
  return folder;
}

void Judge(FileList& list, std::size_t row, const std::optional<std::string>& file, const BundledHooks& hooks,
           BundledResult& result) {
  if (!file) return;  // not extracted: the row stays a candidate
  // Without an isInstaller hook every extracted file is judged No.
  if (hooks.isInstaller && hooks.isInstaller(*file)) {
    list.SetBundled(row, BundledState::Bundled);
    ++result.found;
  } else {
    list.SetBundled(row, BundledState::No);
  }
}

}  // namespace

std::vector<std::size_t> BundledCandidates(const FileList& list) {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < list.Count(); ++row) {
    // Rows already judged Bundled or No are skipped, so a repeated detection only tries the rest.
    if (list.ItemAt(row).Bundled() == BundledState::Candidate) rows.push_back(row);
  }
  return rows;
}

std::uint64_t CandidateBytes(const FileList& list, const std::vector<std::size_t>& candidates) {
  std::uint64_t total = 0;
  for (std::size_t row : candidates) total += list.Bytes(row);
  return total;
}

bool EnoughFreeSpace(std::optional<std::uint64_t> freeBytes, std::uint64_t needed) {
  // An unknown free space (nullopt) lets the detection go ahead.
  return !freeBytes || *freeBytes >= needed;
}

// workFolder is joined as is, so it must already end with a separator, e.g. "/tmp/w/" gives
// "/tmp/w/BundledTest/".
std::string BundledTestFolder(const std::string& workFolder) { return workFolder + "BundledTest/"; }
std::string BundledListFile(const std::string& workFolder) { return workFolder + "BndList.txt"; }

std::string BundledListText(const FileList& list, const std::vector<std::size_t>& candidates) {
  std::string text;
  for (std::size_t row : candidates) {
    text += list.Path(row);
    text += "\r\n";
  }
  // The whole text is converted at once, the CR LF ends included.
  return platform::AnsiToOem(text);
}

bool WrongPassword(std::string_view output) {
  // Both phrases are matched with their exact case, unlike the case-insensitive "no password"
  // probe.
  return output.find("Critical error: Incorrect password specified") != std::string_view::npos ||
         output.find("Warning: incorrect password") != std::string_view::npos;
}

bool PasswordNeeded(std::string_view output) { return ContainsNoCase(output, "no password"); }

// Zero takes the plural key, like every count but one.
std::string_view BundledCountMessage(std::size_t found) { return found == 1 ? kOneBundledInstallerFound : kBundledInstallersFound; }

BundledResult DetectBundled(FileList& list, const BundledInputs& inputs, const RunCommand& run,
                            const BundledHooks& hooks) {
  BundledResult result;
  // An empty list returns at once, with ok false and nothing counted.
  if (list.Count() == 0) return result;
  const std::string testFolder = BundledTestFolder(inputs.workFolder);
  const std::string listFile = BundledListFile(inputs.workFolder);
  auto cleanUp = [&] {
    std::error_code ignored;
    std::filesystem::remove(listFile, ignored);
    RemoveFolder(testFolder);
  };
  // Clearing first keeps a file left by an earlier run from being judged as if this run had
  // extracted it.
  cleanUp();

  const std::vector<std::size_t> candidates = BundledCandidates(list);
  const auto opening = DetailsCommand(inputs.unpacker, inputs.installer, false);
  if (!opening) return result;
  const RunResult first = run(*opening);
  // When the opening run gives nothing, the rows stay untouched and ok stays false; stopped is set
  // only when Stop caused it.
  if (RunGaveNothing(first)) {
    result.stopped = first.outcome == RunOutcome::Stopped;
    return result;
  }

  FileListUpdate batch(list);
  if (!inputs.hasEncryptedFiles) {
    if (!candidates.empty()) {
      const auto command = BundledListExtractCommand(inputs.unpacker, inputs.installer, testFolder, listFile,
                                                     inputs.withEmbedded, inputs.passwordEnabled);
      // If the command cannot be built, there is no writeFile hook, or the write fails, the
      // detection returns without judging any row.
      if (!command || !hooks.writeFile || !hooks.writeFile(listFile, BundledListText(list, candidates))) {
        cleanUp();
        return result;
      }
      const RunResult extraction = run(*command);
      if (hooks.detection.log) hooks.detection.log(extraction.output);
      // A failed extraction leaves every candidate unjudged.
      if (RunGaveNothing(extraction)) {
        result.stopped = extraction.outcome == RunOutcome::Stopped;
        cleanUp();
        return result;
      }
    }
    // With no candidates this loop does nothing, and the result is ok with zero found.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (Stop(hooks.detection)) {
        result.stopped = true;
        break;
      }
      // The copy is looked up by the row's full path below the test folder, as the list extraction
      // writes it.
      Judge(list, candidates[i], ContainedRegularFile(testFolder, list.Path(candidates[i])), hooks, result);
      if (hooks.detection.progress) hooks.detection.progress(i + 1);
    }
  } else {
    bool toldPasswordNeeded = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (Stop(hooks.detection)) {
        result.stopped = true;
        break;
      }
      const std::size_t row = candidates[i];
      const auto name = PlainFileName(list.Path(row));
      const auto command = BundledEntryExtractCommand(inputs.unpacker, inputs.installer, testFolder,
                                                      FolderOf(list, row), list.Path(row), inputs.withEmbedded,
                                                      inputs.passwordEnabled, inputs.password,
                                                      EntryListFile(inputs.workFolder));
      // A row without a plain file name or a command is skipped without a progress call and stays
      // a candidate.
      if (!name || !command) continue;
      const RunResult extraction = RunEntryCommand(*command, run);
      if (hooks.detection.log) hooks.detection.log(extraction.output);
      // A wrong password ends the loop before this row is judged, so it and the later rows stay
      // candidates and ok becomes false.
      if (WrongPassword(extraction.output)) {
        result.wrongPassword = true;
        break;
      }
      if (!toldPasswordNeeded && PasswordNeeded(extraction.output)) {
        toldPasswordNeeded = true;
        if (hooks.passwordNeeded) hooks.passwordNeeded();
      }
      // Stopped is checked after the password probes, so a wrong password takes precedence over a
      // stop in the same run.
      if (extraction.outcome == RunOutcome::Stopped) {
        result.stopped = true;
        break;
      }
      // Files land by name alone here: the copy is removed once judged, so a later
      // candidate of the same name is never judged by an earlier one's file.
      const auto file = ContainedRegularFile(testFolder, *name);
      Judge(list, row, file, hooks, result);
      // The copy is removed whatever the verdict, No included.
      if (file) {
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
      }
      if (hooks.detection.progress) hooks.detection.progress(i + 1);
    }
  }
  cleanUp();
  // Rows skipped or left as candidates do not affect ok; only a stop or a wrong password does.
  result.ok = !result.stopped && !result.wrongPassword;
  return result;
}

}  // namespace tavrix
