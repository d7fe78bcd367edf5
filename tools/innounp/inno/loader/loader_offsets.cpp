#include "innounp/inno/loader/loader_offsets.h"

#include <cstring>
#include <string>
#include <zlib.h>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/loader/pe_resource.h"

namespace tavrix::inno {

namespace {

constexpr std::uint64_t kFixedPointer = 0x30;
constexpr std::uint32_t kInnoMagic = 0x6F6E6E49;  // "Inno"
constexpr std::uint32_t kResourceName = 11111;
// The table's identification since 5.1.5 (the one this reader handles).
constexpr char kTableId[12] = {'r', 'D', 'l', 'P', 't', 'S', '\xcd', '\xe6', '\xd7', '{', '\x0b', '*'};
// ID, revision, total size, exe offset, exe size, exe CRC, headers, data, table CRC.
constexpr std::size_t kTableSize = 12 + 7 * 4 + 4;

std::optional<LoaderOffsets> ReadTable(const InputFile& file, std::uint64_t at) {
  const std::string table = file.ReadAt(at, kTableSize);
  if (table.size() != kTableSize || std::memcmp(table.data(), kTableId, 12) != 0)
    return std::nullopt;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(table.data()), kTableSize - 4));
  if (crc != LoadU32(&table[kTableSize - 4])) return std::nullopt;
  LoaderOffsets offsets;
  offsets.headers = LoadU32(&table[12 + 5 * 4]);
  offsets.data = LoadU32(&table[12 + 6 * 4]);
  offsets.program = LoadU32(&table[12 + 2 * 4]);
  offsets.programSize = LoadU32(&table[12 + 3 * 4]);
  offsets.programCrc = LoadU32(&table[12 + 4 * 4]);
  if (offsets.program >= file.Size()) offsets.programSize = 0;
  if (offsets.headers >= file.Size() || offsets.data >= file.Size()) return std::nullopt;
  return offsets;
}

}  // namespace

std::optional<LoaderOffsets> LocateSetupData(const InputFile& file) {
  const std::string start = file.ReadAt(0, 64);
  if (start.compare(0, 23, "Inno Setup Setup Data (") == 0) {
    // A first slice file: the first header block follows at once, its header checksummed.
    const std::string block = file.ReadAt(64, 9);
    if (block.size() == 9 &&
        crc32(0, reinterpret_cast<const Bytef*>(block.data() + 4), 5) == LoadU32(block.data()))
      return LoaderOffsets{0, 0};
    return std::nullopt;
  }
  const std::string fixed = file.ReadAt(kFixedPointer, 12);
  if (fixed.size() == 12 && LoadU32(&fixed[0]) == kInnoMagic &&
      LoadU32(&fixed[4]) == ~LoadU32(&fixed[8])) {
    if (auto offsets = ReadTable(file, LoadU32(&fixed[4]))) return offsets;
  }
  if (const auto resource = FindRcData(file, kResourceName))
    if (resource->size >= kTableSize) return ReadTable(file, resource->offset);
  return std::nullopt;
}

}  // namespace tavrix::inno
