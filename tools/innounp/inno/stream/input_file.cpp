/*
 * Wraps a read-only descriptor for one regular file. Open checks the file and records its size
 * once, and the const readers use pread at explicit offsets, clipped to that size.
 */
#include "innounp/inno/stream/input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::inno {

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

bool InputFile::Open(const std::string& path, int& error) {
  // Non-blocking, so that a FIFO in place of the installer is refused instead of waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A failed open gives errno; a directory gives EISDIR and any other non-regular file EINVAL.
    error = fd < 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (fd >= 0) close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The old descriptor is replaced only after the new file has passed, so a failed Open leaves it
  // in place.
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  path_ = path;
  return true;
}

bool InputFile::ReadExact(std::uint64_t offset, char* buffer, std::size_t size) const {
  // Written as size > size_ - offset so that offset + size cannot overflow.
  if (fd_ < 0 || offset > size_ || size > size_ - offset) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes before the recorded end means the file has shrunk since Open, and the read fails.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string InputFile::ReadAt(std::uint64_t offset, std::size_t size) const {
  if (offset >= size_) return {};
  if (size > size_ - offset) size = static_cast<std::size_t>(size_ - offset);
  std::string bytes(size, '\0');
  // A failed read yields an empty string, not a partial one.
  if (!ReadExact(offset, bytes.data(), size)) return {};
  return bytes;
}

}  // namespace tavrix::inno
