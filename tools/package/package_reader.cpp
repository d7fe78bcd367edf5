#include "package/package_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "package/crc32.h"
#include "package/directory_codec.h"

namespace tavrix::package {

namespace {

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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.systemError = std::strerror(errno);
    return result;
  }
  std::string window(kSearchWindow, '\0');
  in.read(window.data(), static_cast<std::streamsize>(window.size()));
  if (in.bad()) {
    result.systemError = std::strerror(errno ? errno : EIO);
    return result;
  }
  window.resize(static_cast<std::size_t>(in.gcount()));
  in.clear();
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  if (in.fail()) {  // a folder opens but cannot be read
    result.systemError = std::strerror(EISDIR);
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
  std::string directory(header.directorySize, '\0');
  in.seekg(static_cast<std::streamoff>(dirStart));
  in.read(directory.data(), static_cast<std::streamsize>(directory.size()));
  if (!in || Crc32(directory) != header.directoryCrc) return result;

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
