/*
 * Reads a file location record, whose layout and integer widths change with the setup version, and
 * checks it before its offsets are used. It also converts a stored FILETIME to Unix seconds and to
 * display text. Slices become zero-based and the checksum kind follows from the version. The flags
 * are decoded either from the fixed 6.4.3 layout or from a list of bit meanings built release by
 * release.
 */
#include "innounp/inno/records/file_location.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace tavrix::inno {

namespace {
constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000LL;
constexpr std::uint64_t kLargestSize = 1ull << 50;  // a petabyte
}

FileLocation ReadFileLocation(ByteReader& r, const RecordContext& c) {
  const SetupVersion& v = c.version;
  FileLocation f;
  f.firstSlice = r.U32();
  f.lastSlice = r.U32();
  if (v < V(4, 0, 0)) {  // counted from 1 then
    // Zero would wrap when counted down, so it is rejected. Stored slices 1 and 2 become 0 and 1.
    if (f.firstSlice == 0 || f.lastSlice == 0) throw FormatError("a file location's slice is 0");
    --f.firstSlice, --f.lastSlice;
  }
  f.wideOffset = v >= V(6, 5, 2);
  // The chunk offset widens to 64 bits from 6.5.2. wideOffset keeps which width was read.
  f.chunkOffset = f.wideOffset ? r.U64() : r.U32();
  if (v >= V(4, 0, 1)) f.offsetInChunk = r.U64();  // before, each file had a chunk of its own
  f.size = v >= V(4, 0, 0) ? r.U64() : r.U32();
  f.chunkSize = v >= V(4, 0, 0) ? r.U64() : r.U32();
  if (v >= V(6, 4, 0)) {
    f.checksumKind = ChecksumKind::kSha256;
    f.checksum = r.Bytes(32);
  } else if (v >= V(5, 3, 9)) {
    f.checksumKind = ChecksumKind::kSha1;
    f.checksum = r.Bytes(20);
  } else if (v >= V(4, 2, 0)) {
    f.checksumKind = ChecksumKind::kMd5;
    f.checksum = r.Bytes(16);
  } else {
    f.checksumKind = v >= V(4, 0, 1) ? ChecksumKind::kCrc32 : ChecksumKind::kAdler32;
    f.checksum = r.Bytes(4);
  }
  f.fileTime = static_cast<std::int64_t>(r.U64());
  const std::uint32_t versionHigh = r.U32(), versionLow = r.U32();
  if (v >= V(6, 4, 3)) {
    // VersionInfoValid, TimeStampInUTC, CallInstructionOptimized, ChunkEncrypted,
    // ChunkCompressed.
    const std::uint64_t flags = r.Flags(5);
    // fileVersion stays empty unless VersionInfoValid is set. Both words are read in every case to
    // keep the position.
    if (flags & 1) f.fileVersion = static_cast<std::uint64_t>(versionHigh) << 32 | versionLow;
    if (flags >> 2 & 1) f.filter = CallFilter::k5309;
    f.encrypted = flags >> 3 & 1;
    f.compressed = flags >> 4 & 1;
  } else {
    // VersionInfoValid, VersionInfoNotValid, (before 4.0.1 BZipped,) TimeStampInUTC,
    // IsUninstallerExe, CallInstructionOptimized, Touch, ChunkEncrypted, ChunkCompressed,
    // SolidBreak, then from 5.5.7 until 6.3 Sign and SignOnce; each from its release on.
    // Before ChunkCompressed came every chunk was compressed.
    enum Bit { kValid, kOther, kCall, kEncrypted, kCompressed };
    // Each stored bit gets its meaning by position. Only the bits this reader acts on have a kind
    // of their own; the rest are kOther.
    std::vector<Bit> bits = {kValid, kOther};
    if (v >= V(2, 0, 17) && v < V(4, 0, 1)) bits.push_back(kOther);  // BZipped
    if (v >= V(4, 0, 10)) bits.push_back(kOther);
    if (v >= V(4, 1, 0)) bits.push_back(kOther);
    if (v >= V(4, 1, 8)) bits.push_back(kCall);
    if (v >= V(4, 2, 0)) bits.push_back(kOther);
    if (v >= V(4, 2, 2)) bits.push_back(kEncrypted);
    if (v >= V(4, 2, 5)) bits.push_back(kCompressed);
    if (v >= V(5, 1, 13)) bits.push_back(kOther);
    if (v >= V(5, 5, 7) && v < V(6, 3, 0)) bits.insert(bits.end(), 2, kOther);
    // At 4.2.5, for example, the list is kValid, three kOther, kCall, kOther, kEncrypted and
    // kCompressed, so eight bits are read.
    const std::uint64_t flags = r.Flags(static_cast<unsigned>(bits.size()));
    if (v >= V(6, 3, 0)) r.Enum(4, "sign mode");
    // Before 4.2.5 no bit says so and every chunk counts as compressed. Later the field starts
    // false and only the bit sets it.
    f.compressed = v < V(4, 2, 5);
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (!(flags >> i & 1)) continue;
      if (bits[i] == kValid) f.fileVersion = static_cast<std::uint64_t>(versionHigh) << 32 | versionLow;
      if (bits[i] == kCall)
        f.filter = v >= V(5, 3, 9) ? CallFilter::k5309 : v >= V(5, 2, 0) ? CallFilter::k5200 : CallFilter::k4108;
      if (bits[i] == kEncrypted) f.encrypted = true;
      if (bits[i] == kCompressed) f.compressed = true;
    }
  }
  if (f.firstSlice > f.lastSlice) throw FormatError("a file location's slices are out of order");
  // Sizes no installer can hold are damage; below the limit no sum of them wraps round.
  if (f.size > kLargestSize || f.offsetInChunk > kLargestSize || f.chunkSize > kLargestSize)
    throw FormatError("a file location declares an impossible size");
  // A chunk stored as it is holds exactly its files' bytes.
  if (!f.compressed && !f.encrypted && f.offsetInChunk + f.size > f.chunkSize)
    throw FormatError("a file runs past its stored chunk");
  return f;
}

std::int64_t FileTimeToUnix(std::int64_t fileTime) {
  // FILETIME counts 100-ns ticks from 1601. Removing the epoch offset and dividing by 10^7 gives
  // seconds, truncated toward zero.
  return (fileTime - kUnixEpochAsFileTime) / 10000000;
}

std::string FileTimeText(std::int64_t fileTime) {
  const std::time_t t = static_cast<std::time_t>(FileTimeToUnix(fileTime));
  std::tm tm{};
  // A time that gmtime_r cannot convert yields the epoch text instead of an error.
  if (!gmtime_r(&t, &tm)) return "1970.01.01 00:00";
  char text[32];
  // The year is taken modulo 10000 so that it keeps four digits.
  std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d", (tm.tm_year + 1900) % 10000,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  return text;
}

}  // namespace tavrix::inno
