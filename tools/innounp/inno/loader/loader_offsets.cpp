#include "innounp/inno/loader/loader_offsets.h"

#include <cstring>
#include <string>
#include <zlib.h>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/loader/pe_resource.h"
#include "innounp/inno/records/encryption_header.h"

namespace tavrix::inno {

namespace {

constexpr std::uint64_t kFixedPointer = 0x30;
constexpr std::uint32_t kInnoMagic = 0x6F6E6E49;  // "Inno"
constexpr std::uint32_t kResourceName = 11111;
// The table's identification since 5.1.5, and the one of 4.1.6 to 5.1.4 (which has no
// revision field).
constexpr char kTableId[12] = {'r', 'D', 'l', 'P', 't', 'S', '\xcd', '\xe6', '\xd7', '{', '\x0b', '*'};
constexpr char kOldTableId[12] = {'r', 'D', 'l', 'P', 't', 'S', '0', '7', '\x87', 'e', 'V', 'x'};
// Up to 5.1.4: ID, total size, exe offset, exe size, exe CRC, headers, data, table CRC.
constexpr std::size_t kOldTableSize = 12 + 6 * 4 + 4;
// The older tables: the same mark with the generation's digits "02" (up to 3.0), "04"
// (4.0.0 to 4.0.2), "05" (4.0.3 to 4.0.9) and "06" (4.0.10 to 4.1.5). They hold the
// program's stored (zlib) size as well: ID, total size, exe offset, exe stored size, exe
// size, exe checksum (Adler-32 up to "04", CRC-32 later), ("02": the offset of the
// messages the loader keeps,) headers, data; "06" adds the table's CRC.
constexpr std::size_t kGenerationDigit = 7;
constexpr std::size_t kTable4Size = 12 + 7 * 4;
constexpr std::uint64_t kMostZlibRatio = 1032;
// Revision 1 (5.1.5 to 6.4): ID, revision, total size, exe offset, exe size, exe CRC,
// headers, data, table CRC, all 32-bit.
constexpr std::size_t kTableSize1 = 12 + 7 * 4 + 4;
// Revision 2 (from 6.5): ID, revision, then 64-bit total size and exe offset, 32-bit exe
// size and CRC, 64-bit headers and data offsets, 4 bytes of padding, table CRC.
constexpr std::size_t kTableSize2 = 64;

std::uint64_t LoadU64(const char* p) { return LoadU32(p) | static_cast<std::uint64_t>(LoadU32(p + 4)) << 32; }

bool TableCrcHolds(const std::string& table) {
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(table.data()), static_cast<uInt>(table.size() - 4)));
  return crc == LoadU32(&table[table.size() - 4]);
}

std::optional<LoaderOffsets> Checked(const InputFile& file, LoaderOffsets offsets) {
  if (offsets.program >= file.Size()) offsets.programSize = 0;
  if (offsets.headers >= file.Size() || offsets.data >= file.Size()) return std::nullopt;
  return offsets;
}

// An older table (see kTable4Size); `generation` is its second digit, '2' to '6'.
std::optional<LoaderOffsets> ReadTable4(const InputFile& file, std::uint64_t at, char generation) {
  const bool checked = generation == '6';
  const std::size_t messages = generation == '2' ? 4 : 0;  // the messages' offset
  const std::size_t size = kTable4Size + messages + (checked ? 4 : 0);
  const std::string table = file.ReadAt(at, size);
  if (table.size() != size || (checked && !TableCrcHolds(table))) return std::nullopt;
  LoaderOffsets offsets;
  offsets.program = LoadU32(&table[12 + 1 * 4]);
  offsets.programStoredSize = LoadU32(&table[12 + 2 * 4]);
  offsets.programSize = LoadU32(&table[12 + 3 * 4]);
  offsets.programCrc = LoadU32(&table[12 + 4 * 4]);
  offsets.programAdler = generation <= '4';
  offsets.headers = LoadU32(&table[12 + 5 * 4 + messages]);
  offsets.data = LoadU32(&table[12 + 6 * 4 + messages]);
  // A program that is not there, or larger than its stored bytes can inflate to (zlib
  // packs at most about 1032 to 1), is none: a damaged table claims no memory for it.
  if (offsets.programStoredSize == 0 || offsets.program > file.Size() ||
      offsets.programStoredSize > file.Size() - offsets.program ||
      offsets.programSize > std::uint64_t{offsets.programStoredSize} * kMostZlibRatio + 1024)
    offsets.programSize = 0;
  return Checked(file, offsets);
}

std::optional<LoaderOffsets> ReadTable(const InputFile& file, std::uint64_t at) {
  const std::string head = file.ReadAt(at, 16);
  if (head.size() != 16) return std::nullopt;
  LoaderOffsets offsets;
  const char generation = head[kGenerationDigit];
  if (std::memcmp(head.data(), kOldTableId, kGenerationDigit) == 0 &&
      (generation == '2' || (generation >= '4' && generation <= '6')) &&
      std::memcmp(head.data() + 8, kOldTableId + 8, 4) == 0)
    return ReadTable4(file, at, generation);
  if (std::memcmp(head.data(), kOldTableId, 12) == 0) {
    const std::string table = file.ReadAt(at, kOldTableSize);
    if (table.size() != kOldTableSize || !TableCrcHolds(table)) return std::nullopt;
    offsets.program = LoadU32(&table[12 + 1 * 4]);
    offsets.programSize = LoadU32(&table[12 + 2 * 4]);
    offsets.programCrc = LoadU32(&table[12 + 3 * 4]);
    offsets.headers = LoadU32(&table[12 + 4 * 4]);
    offsets.data = LoadU32(&table[12 + 5 * 4]);
    return Checked(file, offsets);
  }
  if (std::memcmp(head.data(), kTableId, 12) != 0) return std::nullopt;
  const std::uint32_t revision = LoadU32(&head[12]);
  if (revision == 1) {
    const std::string table = file.ReadAt(at, kTableSize1);
    if (table.size() != kTableSize1 || !TableCrcHolds(table)) return std::nullopt;
    offsets.program = LoadU32(&table[12 + 2 * 4]);
    offsets.programSize = LoadU32(&table[12 + 3 * 4]);
    offsets.programCrc = LoadU32(&table[12 + 4 * 4]);
    offsets.headers = LoadU32(&table[12 + 5 * 4]);
    offsets.data = LoadU32(&table[12 + 6 * 4]);
  } else if (revision == 2) {
    const std::string table = file.ReadAt(at, kTableSize2);
    if (table.size() != kTableSize2 || !TableCrcHolds(table)) return std::nullopt;
    offsets.program = LoadU64(&table[24]);
    offsets.programSize = LoadU32(&table[32]);
    offsets.programCrc = LoadU32(&table[36]);
    offsets.headers = LoadU64(&table[40]);
    offsets.data = LoadU64(&table[48]);
  } else {
    return std::nullopt;
  }
  return Checked(file, offsets);
}

// The version text of a first slice file: printable, then zeros to its 64 bytes. Its
// prefix may be another than the compiler's own (a modified compiler's).
bool IsVersionText(const std::string& start) {
  if (start.size() != 64 || start[0] == '\0') return false;
  const auto end = start.find('\0');
  if (end == std::string::npos) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (i < end ? start[i] < 0x20 || start[i] > 0x7E : start[i] != '\0') return false;
  return true;
}

}  // namespace

std::optional<LoaderOffsets> LocateSetupData(const InputFile& file) {
  const std::string start = file.ReadAt(0, 64);
  if (IsVersionText(start)) {
    // A first slice file: what follows the version text at once is checksummed. That is
    // the first header block's head (its size 32-bit, from 6.7 64-bit), or from 6.5 the
    // encryption header; before 4.0.9 the head holds two 32-bit sizes.
    auto checksumHolds = [&file](std::size_t size) {
      const std::string bytes = file.ReadAt(64, size);
      return bytes.size() == size &&
             crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 4), static_cast<uInt>(size - 4)) ==
                 LoadU32(bytes.data());
    };
    if (checksumHolds(9) || checksumHolds(13) || checksumHolds(12) || checksumHolds(kEncryptionHeaderSize)) return LoaderOffsets{0, 0};
    return std::nullopt;
  }
  const std::string fixed = file.ReadAt(kFixedPointer, 12);
  if (fixed.size() == 12 && LoadU32(&fixed[0]) == kInnoMagic &&
      LoadU32(&fixed[4]) == ~LoadU32(&fixed[8])) {
    if (auto offsets = ReadTable(file, LoadU32(&fixed[4]))) return offsets;
  }
  if (const auto resource = FindRcData(file, kResourceName))
    if (resource->size >= kOldTableSize) return ReadTable(file, resource->offset);
  return std::nullopt;
}

}  // namespace tavrix::inno
