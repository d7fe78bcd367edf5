#include "extract/drag_out.h"

#include <filesystem>
#include <set>

#include "contents/contained_path.h"
#include "extract/bundled_detection.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {


}  // namespace

std::string DragStagingFolder(const std::string& workFolder) { return workFolder + "DNDrop/"; }
std::string DropListFile(const std::string& workFolder) { return workFolder + "DropFilesList.txt"; }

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

bool DropDelivered(DragResult result, bool dataAsked, const std::vector<std::string>& offered) {
  if (result == DragResult::Cancel) return true;
  if (!dataAsked) return false;
  if (result != DragResult::Move) return true;
  std::error_code error;
  for (const std::string& path : offered)
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
  return true;
}

bool RemoveStagingAfter(DragResult result) { return result == DragResult::Move || result == DragResult::Cancel; }

}  // namespace tavrix
