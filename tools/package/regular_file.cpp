/*
 * Opens and reads input files while refusing anything that is not a regular file. The descriptor
 * is opened non-blocking, so a FIFO cannot stall the open. The file type is checked with fstat on
 * that same descriptor. Blocking mode is then restored so that reads behave normally.
 * ReadRegularFile reads a whole file through this check, and ReadExactly does positioned reads on
 * a descriptor it returns.
 */
#include "package/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrix::package {

int OpenRegularFile(const std::string& path, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // The stat buffer is zeroed, so if fstat fails S_ISDIR is false and the generic reason is
    // given.
    error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  // Blocking mode is restored only after the file is known to be regular.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = OpenRegularFile(path, error);
  if (fd < 0) return false;
  bytes.clear();
  char chunk[1 << 16];
  ssize_t n;
  // Interrupted reads are retried; the loop ends at end of file (n == 0) or at a real error.
  while ((n = read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
  if (n < 0) error = std::strerror(errno);
  close(fd);
  return n == 0;
}

bool ReadExactly(int fd, std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // pread leaves the descriptor's offset untouched. A return of 0 means the file ended before
    // size bytes were read.
    const ssize_t n = pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace tavrix::package
