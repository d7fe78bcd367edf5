#include "platform/contained_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::platform {

namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool UsableComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

ContainedWriteResult Failure(const std::string& what) {
  return {ContainedWrite::Failed, what + ": " + std::strerror(errno)};
}

bool IsLinkAt(int dir, const std::string& name) {
  struct stat info {};
  return ::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

ContainedWriteResult WriteFileBelow(const std::string& root, const std::vector<std::string>& components,
                                    std::string_view bytes) {
  if (components.empty()) return {ContainedWrite::Failed, "no file name"};
  for (const auto& name : components)
    if (!UsableComponent(name)) return {ContainedWrite::Failed, "unusable name: " + name};

  Fd dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return Failure(root);
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string& name = components[i];
    if (::mkdirat(dir.Get(), name.c_str(), 0777) != 0 && errno != EEXIST) return Failure(name);
    int next = ::openat(dir.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      if (IsLinkAt(dir.Get(), name)) return {ContainedWrite::LinkRefused, name};
      return Failure(name);
    }
    dir.Reset(next);
  }

  const std::string& file = components.back();
  if (IsLinkAt(dir.Get(), file)) return {ContainedWrite::LinkRefused, file};
  // Replace rather than truncate: an existing hard link must not carry the text elsewhere.
  if (::unlinkat(dir.Get(), file.c_str(), 0) != 0 && errno != ENOENT) return Failure(file);
  Fd out(::openat(dir.Get(), file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (out.Get() < 0) return Failure(file);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(out.Get(), data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(file);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return {ContainedWrite::Written, {}};
}

}  // namespace tavrix::platform
