#include "innounp/safe_tree.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::innounp {

std::optional<std::vector<std::string>> SafeComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '\0') return std::nullopt;
    if (c == '\\' || c == '/') {
      if (!flush()) return std::nullopt;
    } else {
      part.push_back(c);
    }
  }
  if (!flush() || parts.empty()) return std::nullopt;
  return parts;
}

SafeTree::~SafeTree() {
  if (cachedFd_ >= 0) close(cachedFd_);
  if (root_ >= 0) close(root_);
}

bool SafeTree::OpenRoot(const std::string& folder, std::string& failedFolder, int& error) {
  rootPath_ = folder.empty() ? "." : folder;
  // The target folder is the user's choice: create it like mkdir -p.
  std::string sofar;
  for (std::size_t i = 0; i <= rootPath_.size(); ++i) {
    if (i == rootPath_.size() || (rootPath_[i] == '/' && i > 0)) {
      sofar = rootPath_.substr(0, i);
      if (mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) {
        failedFolder = sofar;
        error = errno;
        return false;
      }
    }
  }
  root_ = open(rootPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_ < 0) {
    failedFolder = rootPath_;
    error = errno;
    return false;
  }
  return true;
}

int SafeTree::FolderOf(const std::vector<std::string>& components, std::string& failedFolder,
                       int& error) {
  std::string key;
  for (std::size_t i = 0; i + 1 < components.size(); ++i) key += components[i] + "/";
  if (key.empty()) return root_;
  if (cachedFd_ >= 0 && key == cachedKey_) return cachedFd_;
  if (cachedFd_ >= 0) close(cachedFd_);
  cachedFd_ = -1;
  int fd = root_;
  std::string walked = rootPath_;
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string& name = components[i];
    walked += "/" + name;
    if (mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
      error = errno;
    }
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno != ENOENT) error = errno;
    if (fd != root_) close(fd);
    if (next < 0) {
      failedFolder = walked;
      return -1;
    }
    fd = next;
  }
  cachedKey_ = key;
  cachedFd_ = fd;
  return fd;
}

int SafeTree::CreateFile(const std::vector<std::string>& components, bool keepExisting,
                         std::string& failedFolder, int& error) {
  failedFolder.clear();
  const int folder = FolderOf(components, failedFolder, error);
  if (folder < 0) return -1;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (keepExisting ? O_EXCL : O_TRUNC);
  const int fd = openat(folder, components.back().c_str(), flags, 0644);
  if (fd < 0) error = errno;
  return fd;
}

void SafeTree::Remove(const std::vector<std::string>& components) {
  std::string failed;
  int error = 0;
  const int folder = FolderOf(components, failed, error);
  if (folder >= 0) unlinkat(folder, components.back().c_str(), 0);
}

}  // namespace tavrix::innounp
