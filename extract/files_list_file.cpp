/*
 * Writes and removes the list file handed to the unpacker. The list's bytes are the paths joined
 * by CR LF, converted to the unpacker's code page only when that changes them. The write is
 * exclusive to the owner, refuses symbolic links and reports a partial write as failure.
 */
#include "extract/files_list_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/code_page.h"

namespace tavrix {

namespace {

// ASCII reads the same in UTF-8 and in every 8-bit code page, so most lists need no
// conversion at all (iconv would take longer than the unpacker's start).
bool NeedsConversion(const std::string& text, const std::string& codePage) {
  // The rfind with position 0 is a prefix test. Wide encodings change even ASCII bytes, so they
  // always need conversion.
  if (codePage.rfind("UTF-16", 0) == 0 || codePage.rfind("UTF-32", 0) == 0 || codePage.rfind("UCS", 0) == 0)
    return true;
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

}  // namespace

std::string FileListBytes(const std::vector<std::string>& paths, const std::string& codePage) {
  std::string text;
  std::size_t size = 0;
  // Reserves each path's size plus 2 bytes for its CR LF, so the joined text is built without
  // regrowing.
  for (const auto& path : paths) size += path.size() + 2;
  text.reserve(size);
  for (const auto& path : paths) {
    text += path;
    text += "\r\n";
  }
  const std::string& ansi = platform::SystemCodePages().ansi;
  // Conversion is skipped when no code page is given, when it equals the system ANSI page, or when
  // the text is plain ASCII in an 8-bit page.
  if (codePage.empty() || codePage == ansi || !NeedsConversion(text, codePage)) return text;
  return platform::ConvertText(text, ansi, codePage);
}

bool WriteFileList(const std::string& path, const std::vector<std::string>& paths,
                   const std::string& codePage) {
  const std::string bytes = FileListBytes(paths, codePage);
  // O_NOFOLLOW makes open fail on a symbolic link at the path; O_TRUNC drops the older list's
  // bytes.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write would loop forever, so it stops the loop and the size check below reports
    // the short write.
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  bool closed = close(fd) == 0;
  return closed && written == bytes.size();
}

// errno is only read when unlink failed; a file that was already gone counts as removed.
bool RemoveFileList(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace tavrix
