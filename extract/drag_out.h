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

// Whether a drop got its files: the target asked for the data, and after a move nothing
// offered is left in the staging folder. A target that gives up while a slow extraction runs
// still reports its drop, with nothing taken. A cancelled drag expects nothing.
bool DropDelivered(DragResult result, bool dataAsked, const std::vector<std::string>& offered);

}  // namespace tavrix
