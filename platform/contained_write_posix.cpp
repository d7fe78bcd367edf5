/*
 * Opens the root, then each folder component by descriptor with O_NOFOLLOW, making missing folders
 * with mkdirat, so the walk never passes through a linked folder. The bytes go to a uniquely named
 * temporary file in the last folder, which is then renamed over the target. Any failure after the
 * root opens goes through a lambda that removes the folders made so far, using the same open
 * chain. RemoveWrittenBelow reopens the chain the same way and uses replaced and foldersMade to
 * undo only what the write added.
 */
#include "platform/contained_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace tavrix::platform {

namespace {

bool UsableComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

ContainedWriteResult Failure(const std::string& what, int error) {
  return {ContainedWrite::Failed, what + ": " + std::strerror(error)};
}

bool IsLinkAt(int dir, const std::string& name) {
  struct stat info {};
  return ::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

bool ExistsAt(int dir, const std::string& name) {
  struct stat info {};
  return ::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// The open folders from root down to the file's folder: folders[0] is root, folders[i + 1]
// the folder components[i]. Each is closed with the chain.
class FolderChain {
 public:
  ~FolderChain() {
    for (int fd : folders_) ::close(fd);
  }
  bool OpenRoot(const std::string& root) { return Push(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }
  bool Descend(const std::string& name) {
    return Push(::openat(Last(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  int Last() const { return folders_.back(); }
  int At(std::size_t i) const { return folders_[i]; }
  std::size_t Size() const { return folders_.size(); }

 private:
  bool Push(int fd) {
    if (fd < 0) return false;
    folders_.push_back(fd);
    return true;
  }
  std::vector<int> folders_;
};

// Removes the last `made` folders of the chain's path, deepest first, as far as they are empty.
void RemoveMadeFolders(const FolderChain& chain, const std::vector<std::string>& components, std::size_t made) {
  // Each folder is removed through its parent's descriptor, chain.At(i - 1). With components {a,
  // b, f}, a chain of root, a, b and made 1, only b is removed, from a. The first failure, such as
  // a folder that is not empty, ends the loop.
  const std::size_t folders = chain.Size() - 1;  // folder components reached
  for (std::size_t i = folders; i > 0 && made > 0; --i, --made)
    if (::unlinkat(chain.At(i - 1), components[i - 1].c_str(), AT_REMOVEDIR) != 0) return;
}

std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  // The process id and a process-wide atomic counter keep names apart across processes and
  // threads; O_EXCL below refuses any leftover file of the same name.
  return ".tavrix-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part";
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets EIO, so the caller's error text does not come from a stale
      // errno.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ContainedWriteResult WriteFileBelow(const std::string& root, const std::vector<std::string>& components,
                                    std::string_view bytes) {
  if (components.empty()) return {ContainedWrite::Failed, "no file name"};
  for (const auto& name : components)
    if (!UsableComponent(name)) return {ContainedWrite::Failed, "unusable name: " + name};

  FolderChain chain;
  if (!chain.OpenRoot(root)) return Failure(root, errno);
  std::size_t made = 0;
  // Anything that fails from here takes back the folders made so far.
  auto fail = [&](ContainedWriteResult result) {
    RemoveMadeFolders(chain, components, made);
    return result;
  };
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string& name = components[i];
    // An existing entry (EEXIST) is accepted here. Whether it is a real folder is settled when
    // Descend opens it with O_NOFOLLOW.
    const bool madeHere = ::mkdirat(chain.Last(), name.c_str(), 0777) == 0;
    if (!madeHere && errno != EEXIST) return fail(Failure(name, errno));
    if (!chain.Descend(name)) {
      const int error = errno;
      // A folder made here but not opened is removed at once, since made does not count it yet.
      if (madeHere) ::unlinkat(chain.Last(), name.c_str(), AT_REMOVEDIR);
      // errno was saved first because the link test's fstatat may change it.
      if (IsLinkAt(chain.Last(), name)) return fail({ContainedWrite::LinkRefused, name});
      return fail(Failure(name, error));
    }
    made += madeHere ? 1 : 0;
  }

  const int dir = chain.Last();
  const std::string& file = components.back();
  if (IsLinkAt(dir, file)) return fail({ContainedWrite::LinkRefused, file});
  // Checked before writing, so RemoveWrittenBelow knows whether to keep the file.
  const bool replaced = ExistsAt(dir, file);
  const std::string temporary = TemporaryName();
  // O_EXCL with O_NOFOLLOW opens only a newly created file, never an existing file or a link's
  // target.
  const int out = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (out < 0) return fail(Failure(file, errno));
  bool whole = WriteAll(out, bytes);
  int error = whole ? 0 : errno;
  // A failing close counts as an error only when the write had succeeded, so the first error text
  // is kept.
  if (::close(out) != 0 && whole) {
    whole = false;
    error = errno;
  }
  // Renaming within the same folder descriptor puts the whole file in place in one step. Until
  // then, the old file is untouched.
  if (whole && ::renameat(dir, temporary.c_str(), dir, file.c_str()) != 0) {
    whole = false;
    error = errno;
  }
  // The temporary file is removed whichever step failed.
  if (!whole) {
    ::unlinkat(dir, temporary.c_str(), 0);
    return fail(Failure(file, error));
  }
  ContainedWriteResult result{ContainedWrite::Written, {}};
  result.replaced = replaced;
  result.foldersMade = made;
  return result;
}

void RemoveWrittenBelow(const std::string& root, const std::vector<std::string>& components,
                        const ContainedWriteResult& written) {
  if (written.outcome != ContainedWrite::Written || components.empty()) return;
  FolderChain chain;
  if (!chain.OpenRoot(root)) return;
  // Descends without creating anything. A name that is now unusable, or a folder that cannot be
  // opened (including one that has become a link), stops the removal with nothing removed.
  for (std::size_t i = 0; i + 1 < components.size(); ++i)
    if (!UsableComponent(components[i]) || !chain.Descend(components[i])) return;
  // The file is removed only when it was new and is not a link now.
  if (!written.replaced && !IsLinkAt(chain.Last(), components.back()))
    ::unlinkat(chain.Last(), components.back().c_str(), 0);
  RemoveMadeFolders(chain, components, written.foldersMade);
}

}  // namespace tavrix::platform
