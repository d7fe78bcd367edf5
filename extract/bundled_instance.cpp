/*
 * Extracts a bundled installer's file set into a fresh instance folder and builds the arguments
 * for a new instance. The set is chosen from the sorted caption+name keys of all rows, with the
 * selected entry first. The entry's local copy in the work folder is copied into the folder's TTO
 * subfolder, and InstanceListText learns whether that succeeded. The unpacker then extracts the
 * set through TTOList.txt, which is removed afterwards. If the run gives nothing, the folder is
 * deleted and the outcome is Failed or Stopped.
 */
#include "extract/bundled_instance.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "contents/contained_path.h"
#include "extract/bundled_detection.h"
#include "extract/entry_actions.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // The stream state after the write is false when the file could not be opened or written.
  return static_cast<bool>(out);
}

}  // namespace

BundledInstance PrepareBundledInstance(const FileList& list, std::size_t row, const BundledInstanceInputs& inputs,
                                       const RunCommand& run) {
  BundledInstance instance;
  // An out-of-range row keeps the default NothingToOpen.
  if (row >= list.Count()) return instance;
  std::vector<std::string> sorted;
  sorted.reserve(list.Count());
  // Each key is the caption and name joined without a separator, so it matches the key built for
  // row below.
  for (std::size_t i = 0; i < list.Count(); ++i) sorted.push_back(std::string(list.Caption(i)) + std::string(list.Name(i)));
  std::sort(sorted.begin(), sorted.end());
  instance.files = BundledFileSet(sorted, std::string(list.Caption(row)) + std::string(list.Name(row)));
  if (instance.files.empty()) return instance;

  const EntryPath first = SplitEntryPath("", instance.files.front());
  const auto firstName = PlainFileName(first.path);
  // A first entry without a plain file name ends here, before any folder is created.
  if (!firstName) return instance;
  const auto folder = CreateInstanceFolder(inputs.instanceBase, inputs.now);
  if (!folder) {
    instance.outcome = BundledInstanceOutcome::FolderFailed;
    return instance;
  }
  instance.folder = *folder;

  // The entry's own copy is in the work folder already: copied, it is not extracted again.
  std::error_code error;
  const std::string target = *folder + "TTO/" + *firstName;
  const auto localCopy = LocalCopyPath(inputs.fetch.workFolder, first);
  bool copied = false;
  if (localCopy) {
    std::filesystem::copy_file(*localCopy, target, std::filesystem::copy_options::overwrite_existing, error);
    // The copy counts only when the target ends up a regular file, not a link.
    copied = !error && std::filesystem::is_regular_file(std::filesystem::symlink_status(target));
  }

  const std::string listFile = inputs.fetch.workFolder + "TTOList.txt";
  const auto command = InstanceExtractCommand(inputs.fetch.unpacker, inputs.fetch.installer, *folder, first.folder,
                                              listFile, inputs.fetch.withEmbedded, inputs.fetch.passwordEnabled,
                                              inputs.fetch.password);
  RunResult extraction;
  // If the command or the list file fails, extraction keeps its default value and is judged by
  // RunGaveNothing like a real run.
  if (command && WriteText(listFile, InstanceListText(instance.files, copied))) extraction = run(*command);
  // The list file is removed whether or not it was written or run.
  std::filesystem::remove(listFile, error);

  if (RunGaveNothing(extraction)) {
    instance.outcome =
        extraction.outcome == RunOutcome::Stopped ? BundledInstanceOutcome::Stopped : BundledInstanceOutcome::Failed;
    std::filesystem::remove_all(*folder, error);  // a link inside is removed, not followed
    return instance;
  }
  instance.outcome = BundledInstanceOutcome::Start;
  instance.arguments = NewInstanceArguments(*folder, *firstName, inputs.window, inputs.forced);
  return instance;
}

}  // namespace tavrix
