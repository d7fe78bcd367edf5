// Writing files only below the target folder, whatever names an installer holds.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::innounp {

// The path's folder and file names split at backslashes; nothing when the path is not a
// safe installer path (empty names, ".", "..", slashes, control characters).
std::optional<std::vector<std::string>> SafeComponents(std::string_view path);

// A file being written: a temporary name in its folder until Commit renames it into place,
// so no link or special file at the real name is ever opened and no half-written file
// is ever left under it.
struct NewFile {
  int fd = -1;
  std::vector<std::string> components;
  std::string temporary;
  bool replaces = false;  // an existing file may be replaced
  int guard = -1;         // its slot in the signal handler's list (temporary_guard)
};

enum class CreateStatus { kOk, kExists, kFolderFailed, kFileFailed };

class SafeTree {
 public:
  SafeTree() = default;
  ~SafeTree();
  SafeTree(const SafeTree&) = delete;
  SafeTree& operator=(const SafeTree&) = delete;

  // Opens the target folder, creating it and its parents when missing.
  // On failure `failedFolder` and `error` say which folder and why.
  bool OpenRoot(const std::string& folder, std::string& failedFolder, int& error);

  // Starts the file at components below the root, making its folders. Folders are
  // entered without following links, so a link planted in the tree cannot lead outside
  // it. kExists: keepExisting was asked and a regular file is there. kFolderFailed:
  // `failed` names the folder. kFileFailed: something other than a regular file holds
  // the name, or the temporary file cannot be made. `reason` says why.
  CreateStatus Create(const std::vector<std::string>& components, bool keepExisting, NewFile& file,
                      std::string& failed, std::string& reason);
  // Closes the file and renames it into place; false with `reason` when that fails
  // (the temporary file is removed then).
  bool Commit(NewFile& file, std::string& reason);
  // Closes and removes the temporary file (its data proved damaged or could not be written).
  void Abandon(NewFile& file);

 private:
  int FolderOf(const std::vector<std::string>& components, std::string& failedFolder, int& error);

  std::string rootPath_;
  int root_ = -1;
  std::string cachedKey_;  // the folder last entered, joined by '/'
  int cachedFd_ = -1;
  unsigned temporaries_ = 0;
};

}  // namespace tavrix::innounp
