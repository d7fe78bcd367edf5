#include "package/package_reader.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "package/crc32.h"
#include "package/directory_codec.h"
#include "package/regular_file.h"

namespace tavrix::package {

namespace {

constexpr std::size_t kReadStep = 1 << 20;

// Offset of the first header text followed by the package magic, or npos.
std::size_t FindHeader(std::string_view window) {
  const std::string_view signature(kSignature);
  for (std::size_t at = window.find(signature); at != std::string_view::npos;
       at = window.find(signature, at + 1)) {
    if (window.size() - at >= kHeaderTextSize + sizeof kMagic &&
        window.substr(at + kHeaderTextSize, sizeof kMagic) == std::string_view(kMagic, sizeof kMagic))
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

ReadResult ReadPackage(const std::string& path) {
  ReadResult result;
  const int fd = OpenRegularFile(path, result.systemError);
  if (fd < 0) return result;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    result.systemError = std::strerror(errno);
    return result;
  }
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  std::string window(static_cast<std::size_t>(std::min<std::uint64_t>(kSearchWindow, fileSize)), '\0');
  errno = 0;
  if (!ReadExactly(fd, 0, window.data(), window.size())) {
    result.systemError = std::strerror(errno ? errno : EIO);
    return result;
  }

  const std::size_t at = FindHeader(window);
  if (at == std::string_view::npos) {
    result.status = ReadStatus::kNotAPackage;
    result.failOffset = window.size();
    return result;
  }
  result.start = at;
  result.failOffset = at;
  FixedHeader header;
  const bool headerOk = DecodeFixedHeader(std::string_view(window).substr(at), header);
  result.headerText = header.headerText;
  result.status = ReadStatus::kDamagedHeader;
  if (!headerOk) return result;
  if (header.formatRevision > kFormatRevision) {
    result.status = ReadStatus::kNewerFormat;
    return result;
  }
  const std::uint64_t dirStart = at + header.directoryOffset;
  result.failOffset = dirStart;
  if (header.directoryOffset < kFixedHeaderSize || dirStart > fileSize ||
      header.directorySize > fileSize - dirStart)
    return result;
  // The size is the header's word only: refuse what no real package needs. What is left
  // is backed by the file's own bytes (checked above), so it is taken in one piece, left
  // unfilled until read: a large directory is read without copies or zero-filling.
  if (header.directorySize > kMaxDirectorySize) return result;
  const auto directorySize = static_cast<std::size_t>(header.directorySize);
  const std::unique_ptr<char[]> buffer(new char[directorySize]);
  for (std::size_t done = 0; done < directorySize;) {
    const std::size_t step = std::min(kReadStep, directorySize - done);
    if (!ReadExactly(fd, dirStart + done, buffer.get() + done, step)) return result;
    done += step;
  }
  const std::string_view directory(buffer.get(), directorySize);
  if (Crc32(directory) != header.directoryCrc) return result;

  Package& p = result.package;
  if (!DecodeDirectory(directory, p)) return result;
  p.headerText = header.headerText;
  p.formatRevision = header.formatRevision;
  p.unicode = header.flags & kUnicode;
  p.custom = header.flags & kCustom;
  p.slices = header.slices;
  for (const auto& d : p.data) {
    // Data in the main file must lie between the header and the directory.
    if (d.slice > p.slices) return result;
    if (d.slice == 0 && (d.offset < kFixedHeaderSize || d.offset + d.size > header.directoryOffset))
      return result;
  }
  result.status = ReadStatus::kOk;
  return result;
}

}  // namespace tavrix::package
