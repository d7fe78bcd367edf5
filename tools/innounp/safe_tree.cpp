/*
 * Confines all writing to a root folder. Entry paths are split at backslashes, the folders below
 * the root are created and entered one at a time through directory descriptors without following
 * links, and each file is written under a unique temporary name in its final folder. Commit closes
 * the file and renames it to its real name, while Abandon removes it. FolderOf keeps the
 * descriptor of the folder last entered, so files that follow in the same folder, and the Commit
 * or Abandon of each, skip the walk.
 */
#include "innounp/safe_tree.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "innounp/temporary_guard.h"
#include "package/entry_names.h"

namespace tavrix::innounp {

std::optional<std::vector<std::string>> SafeComponents(std::string_view path) {
  if (!package::IsSafeEntryPath(path)) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Example: "a\b\c.txt" yields {"a", "b", "c.txt"}; a path without a backslash yields just the
  // file name.
  for (std::size_t end; (end = path.find('\\', start)) != std::string_view::npos; start = end + 1)
    parts.emplace_back(path.substr(start, end - start));
  parts.emplace_back(path.substr(start));
  return parts;
}

SafeTree::~SafeTree() {
  if (cachedFd_ >= 0) close(cachedFd_);
  if (root_ >= 0) close(root_);
}

bool SafeTree::OpenRoot(const std::string& folder, std::string& failedFolder, int& error) {
  // An empty folder means the current one.
  rootPath_ = folder.empty() ? "." : folder;
  // The target folder is the user's choice: create it like mkdir -p.
  std::string sofar;
  for (std::size_t i = 0; i <= rootPath_.size(); ++i) {
    // Each prefix ending before a slash is made in turn, and then the whole path: "out/sub" makes
    // "out", then "out/sub". The check i > 0 skips the empty prefix of an absolute path, and
    // EEXIST is accepted for folders already there.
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
  // The key is every component but the last, joined by '/': {"a", "b", "c.txt"} gives "a/b/". A
  // single component means the file lies in the root itself.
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
    // EEXIST is not an error here; if a link or file holds the name instead of a folder, the
    // openat below refuses it.
    if (mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
      error = errno;
    }
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno != ENOENT) error = errno;
    // Each intermediate descriptor is closed once the next is open, while root_ stays open for the
    // tree's lifetime.
    if (fd != root_) close(fd);
    if (next < 0) {
      failedFolder = walked;
      return -1;
    }
    fd = next;
  }
  // The cache owns this descriptor and closes it only when another folder replaces it or in the
  // destructor, so callers must not close it.
  cachedKey_ = key;
  cachedFd_ = fd;
  return fd;
}

CreateStatus SafeTree::Create(const std::vector<std::string>& components, bool keepExisting,
                              NewFile& file, std::string& failed, std::string& reason) {
  failed.clear();
  int error = 0;
  const int folder = FolderOf(components, failed, error);
  if (folder < 0) {
    reason = std::strerror(error);
    return CreateStatus::kFolderFailed;
  }
  const std::string& name = components.back();
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW inspects the name itself, so a link is seen as a link rather than as its
  // target.
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // A folder, link, FIFO or device under the name is never opened nor replaced.
    if (!S_ISREG(st.st_mode)) {
      reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
      return CreateStatus::kFileFailed;
    }
    if (keepExisting) return CreateStatus::kExists;
  }
  // The name is built from the process id and a counter. O_EXCL makes a taken name fail with
  // EEXIST, and then the next name is tried, up to 100 times; any other error ends the attempts at
  // once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        ".innounp-" + std::to_string(getpid()) + "-" + std::to_string(++temporaries_) + ".tmp";
    const EndingSignalsHeld held;
    const int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // replaces is set only when keepExisting is false; otherwise Commit renames with
      // RENAME_NOREPLACE, which refuses a file that appeared at the name in the meantime.
      file = NewFile{fd, components, temporary, !keepExisting, GuardTemporary(folder, temporary.c_str())};
      return CreateStatus::kOk;
    }
    if (errno != EEXIST) break;
  }
  reason = std::strerror(errno);
  return CreateStatus::kFileFailed;
}

bool SafeTree::Commit(NewFile& file, std::string& reason) {
  std::string failed;
  int error = 0;
  bool done = close(file.fd) == 0;
  if (!done) error = errno;
  // The descriptor is marked closed before the rename, so the Abandon after a failure does not
  // close it a second time.
  file.fd = -1;
  const int folder = done ? FolderOf(file.components, failed, error) : -1;
  if (folder >= 0) {
    const char* from = file.temporary.c_str();
    const char* to = file.components.back().c_str();
    done = renameat2(folder, from, folder, to, file.replaces ? 0 : RENAME_NOREPLACE) == 0;
    if (!done && !file.replaces && errno == EINVAL)  // a file system without the flag
      done = renameat(folder, from, folder, to) == 0;
    if (!done) error = errno;
  }
  if (!done) {
    reason = std::strerror(error);
    Abandon(file);
  }
  // The guard is released whether the rename succeeded or not.
  ReleaseTemporary(file.guard);
  file.guard = -1;
  return done;
}

void SafeTree::Abandon(NewFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  std::string failed;
  int error = 0;
  const int folder = FolderOf(file.components, failed, error);
  // If the folder can no longer be entered, the temporary file stays where it is.
  if (folder >= 0) unlinkat(folder, file.temporary.c_str(), 0);
  ReleaseTemporary(file.guard);
  file.guard = -1;
}

}  // namespace tavrix::innounp
