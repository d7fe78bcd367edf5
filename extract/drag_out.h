// Dragging entries out of the list: the paths a drag offers inside the staging folder, and
// the one unpacker run that fills the folder when the drop target takes the data.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "contents/file_list.h"

namespace tavrix {

std::string DragStagingFolder(const std::string& workFolder);  // <W>DNDrop/
std::string DropListFile(const std::string& workFolder);       // <W>DropFilesList.txt

// Files and folders when exactly one holds: Alt was held, the default mode is files and
// folders (DefaultDnDBehavior 1).
bool DragsFolders(bool altHeld, bool defaultFilesAndFolders);

struct DragOffer {
  std::vector<std::string> paths;    // absolute paths inside the staging folder, in list order
  std::vector<std::string> folders;  // folders to create before the drag (files-only mode)
};

// Files only: every row's own file (staging + C + N), whose folder is created beforehand.
// Files and folders: a top-level file itself, otherwise the top-level folder of its path,
// each offered once. Rows whose path could leave the staging folder are left out.
DragOffer DragOutOffer(const FileList& list, const std::vector<std::size_t>& rows, const std::string& staging,
                       bool filesAndFolders);

// The list file's paths: one per row, folder and name without the leading backslash.
std::vector<std::string> DropListPaths(const FileList& list, const std::vector<std::size_t>& rows);

// The drag's end: the staging folder goes after a move or a cancel; after a copy or a
// link the target may still be reading it, so it stays until the next drop or the close.
enum class DragResult { Copy, Move, Link, Cancel };
bool RemoveStagingAfter(DragResult result);

// One dragged file: its path in the installer, as the list shows it, and its place in the
// staging folder.
struct DroppedFile {
  std::string entry;
  std::string staged;
};
// The rows' files, in list order; a row whose path could leave the staging folder is left out
// (it is never offered either).
std::vector<DroppedFile> DroppedFiles(const FileList& list, const std::vector<std::size_t>& rows,
                                      const std::string& staging);
// Those of the files that are in the staging folder now.
std::vector<std::string> StagedNow(const std::vector<DroppedFile>& files);

// The entries of the dragged files the target did not get. A cancelled drag that never asked
// for the data expects nothing; a drop that never asked got nothing. Once asked: a file the
// unpacker did not produce (a failed run, a wrong password) never reached the target; after
// a cancel none did; after a move, one still in the staging folder was not taken (a target
// that gave up waiting still reports its move).
std::vector<std::string> UndeliveredFiles(DragResult result, bool dataAsked, const std::vector<DroppedFile>& files,
                                          const std::vector<std::string>& produced);

}  // namespace tavrix
