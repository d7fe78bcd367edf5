/*
 * Maps list rows to paths in the DNDrop staging folder when rows are dragged out of the list.
 * DragOutOffer picks what the drag offers, either each file (plus its parent folders, listed
 * separately) or each distinct top-level item. DroppedFiles pairs each entry with its staged path.
 * StagedNow and UndeliveredFiles check, after the drag, which staged files exist and which entries
 * never reached the target. RemoveStagingAfter tells when the staging folder goes.
 */
#include "extract/drag_out.h"

#include <filesystem>
#include <set>

#include "contents/contained_path.h"
#include "extract/bundled_detection.h"
#include "unpacker/command_lines.h"

namespace tavrix {

std::string DragStagingFolder(const std::string& workFolder) { return workFolder + "DNDrop/"; }
std::string DropListFile(const std::string& workFolder) { return workFolder + "DropFilesList.txt"; }

// Alt inverts the default: with files and folders as the default, holding Alt drags files only.
bool DragsFolders(bool altHeld, bool defaultFilesAndFolders) { return altHeld != defaultFilesAndFolders; }

DragOffer DragOutOffer(const FileList& list, const std::vector<std::size_t>& rows, const std::string& staging,
                       bool filesAndFolders) {
  DragOffer offer;
  std::set<std::string> offered;
  std::set<std::string> folders;
  for (std::size_t row : rows) {
    if (row >= list.Count()) continue;
    const std::string path = list.Path(row);  // C + N
    const auto whole = ContainedPath(staging, path);
    if (!whole) continue;
    // Files-only mode offers each file itself, and records each parent folder once in
    // offer.folders; list paths use backslashes.
    if (!filesAndFolders) {
      const std::size_t slash = path.rfind('\\');
      if (slash != std::string::npos) {
        const auto folder = ContainedPath(staging, path.substr(0, slash));
        if (!folder) continue;
        if (folders.insert(*folder).second) offer.folders.push_back(*folder);
      }
      offer.paths.push_back(*whole);
      continue;
    }
    // Files-and-folders mode offers each top-level item once, e.g. "a\b.txt" and "a\c\d.txt" both
    // offer staging "a"; a path without a backslash offers the file itself.
    const std::size_t slash = path.find('\\');
    const auto top = slash == std::string::npos ? whole : ContainedPath(staging, path.substr(0, slash));
    if (top && offered.insert(*top).second) offer.paths.push_back(*top);
  }
  return offer;
}

std::vector<std::string> DropListPaths(const FileList& list, const std::vector<std::size_t>& rows) {
  std::vector<std::string> paths;
  paths.reserve(rows.size());
  for (std::size_t row : rows)
    if (row < list.Count()) paths.push_back(list.Path(row));
  return paths;
}

std::vector<DroppedFile> DroppedFiles(const FileList& list, const std::vector<std::size_t>& rows,
                                      const std::string& staging) {
  std::vector<DroppedFile> files;
  for (std::size_t row : rows) {
    if (row >= list.Count()) continue;
    std::string entry = list.Path(row);
    if (auto staged = ContainedPath(staging, entry)) files.push_back({std::move(entry), std::move(*staged)});
  }
  return files;
}

namespace {

bool IsStaged(const std::string& path) {
  std::error_code error;
  // symlink_status makes a link count as not staged, and an error also gives false.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::vector<std::string> StagedNow(const std::vector<DroppedFile>& files) {
  std::vector<std::string> staged;
  for (const DroppedFile& file : files)
    if (IsStaged(file.staged)) staged.push_back(file.staged);
  return staged;
}

std::vector<std::string> UndeliveredFiles(DragResult result, bool dataAsked, const std::vector<DroppedFile>& files,
                                          const std::vector<std::string>& produced) {
  std::vector<std::string> undelivered;
  // A drag cancelled before any data was asked for leaves nothing undelivered.
  if (!dataAsked && result == DragResult::Cancel) return undelivered;
  const std::set<std::string> made(produced.begin(), produced.end());
  for (const DroppedFile& file : files) {
    // An entry arrived only if data was asked, its file was produced and the drag was not
    // cancelled; after a Move its staged file must also be gone, e.g. a Move that leaves the file
    // in place counts it undelivered.
    const bool reached = dataAsked && made.count(file.staged) && result != DragResult::Cancel &&
                         !(result == DragResult::Move && IsStaged(file.staged));
    if (!reached) undelivered.push_back(file.entry);
  }
  return undelivered;
}

bool RemoveStagingAfter(DragResult result) { return result == DragResult::Move || result == DragResult::Cancel; }

}  // namespace tavrix
