// Reading a package's header and directory from its main file, for hostile input.
#pragma once
#include <cstdint>
#include <string>

#include "package/package_format.h"

namespace tavrix::package {

enum class ReadStatus {
  kOk,
  kCannotOpen,      // no regular file, or it cannot be opened or read; `systemError` says why
  kNotAPackage,     // no header text with the package magic near the start
  kDamagedHeader,   // header text found, but the header or directory fails its checks
  kNewerFormat,     // a format revision this reader does not know
};

struct ReadResult {
  ReadStatus status = ReadStatus::kCannotOpen;
  std::string systemError;
  std::string headerText;     // known once the signature was found
  std::uint64_t start = 0;    // file offset of the header text
  std::uint64_t failOffset = 0;  // where reading gave up, for the failure report
  Package package;
};

// How far into the file the header text is looked for.
inline constexpr std::size_t kSearchWindow = 1 << 20;
// The largest directory read: far above what a million entries take.
inline constexpr std::uint64_t kMaxDirectorySize = std::uint64_t{256} << 20;

ReadResult ReadPackage(const std::string& path);

}  // namespace tavrix::package
