// Writing files only below the target folder, whatever names an installer holds.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::innounp {

// The path's folder and file names, split at backslashes and slashes, without empty and
// "." parts; nothing when a part is ".." or holds a zero byte, or no name remains.
std::optional<std::vector<std::string>> SafeComponents(std::string_view path);

class SafeTree {
 public:
  SafeTree() = default;
  ~SafeTree();
  SafeTree(const SafeTree&) = delete;
  SafeTree& operator=(const SafeTree&) = delete;

  // Opens the target folder, creating it and its parents when missing.
  // On failure `failedFolder` and `error` say which folder and why.
  bool OpenRoot(const std::string& folder, std::string& failedFolder, int& error);

  // Creates (truncating) the file at components below the root, making its folders.
  // Folders are entered without following links, so a link planted in the tree cannot
  // lead outside it. Returns a descriptor, or -1 with `failedFolder` set when a folder
  // could not be made (empty when the file itself failed) and `error` the reason.
  // With keepExisting, an existing file is left alone and -1 comes back with EEXIST.
  int CreateFile(const std::vector<std::string>& components, bool keepExisting,
                 std::string& failedFolder, int& error);
  // Removes a file written by CreateFile (its data proved damaged).
  void Remove(const std::vector<std::string>& components);

 private:
  int FolderOf(const std::vector<std::string>& components, std::string& failedFolder, int& error);

  std::string rootPath_;
  int root_ = -1;
  std::string cachedKey_;  // the folder last entered, joined by '/'
  int cachedFd_ = -1;
};

}  // namespace tavrix::innounp
