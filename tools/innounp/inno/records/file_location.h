// A file location: where one file's data lies (slices, chunk, offset) and its checksum.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "innounp/inno/records/record_context.h"

namespace tavrix::inno {

// Adler-32 before 4.0.1, CRC-32 before 4.2, both stored as 4 little-endian bytes.
enum class ChecksumKind { kMd5, kSha1, kSha256, kCrc32, kAdler32 };
enum class CallFilter { kNone, k4108, k5200, k5309 };

struct FileLocation {
  std::uint32_t firstSlice = 0, lastSlice = 0;
  std::uint64_t chunkOffset = 0;      // where the chunk starts in its first slice
  bool wideOffset = false;            // stored with 64 bits (from 6.5.2)
  std::uint64_t offsetInChunk = 0;    // where the file starts in the decompressed chunk
  std::uint64_t size = 0;
  std::uint64_t chunkSize = 0;        // stored bytes of the chunk
  ChecksumKind checksumKind = ChecksumKind::kMd5;
  std::string checksum;               // raw digest bytes
  std::int64_t fileTime = 0;          // Windows FILETIME
  std::optional<std::uint64_t> fileVersion;  // the file's version resource (major.minor high)
  bool compressed = false;
  bool encrypted = false;
  CallFilter filter = CallFilter::kNone;
};

FileLocation ReadFileLocation(ByteReader& r, const RecordContext& c);

// "yyyy.mm.dd hh:mm" of a FILETIME (UTC); and its seconds since 1970.
std::string FileTimeText(std::int64_t fileTime);
std::int64_t FileTimeToUnix(std::int64_t fileTime);

}  // namespace tavrix::inno
