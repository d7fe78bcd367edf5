/*
 * Finds an RCDATA resource in a PE executable by following its headers. The DOS header gives the
 * PE header offset, the COFF header gives the section count and the optional header size, and the
 * optional header's data directory gives the resource directory's RVA and size. The toFile lambda
 * maps RVAs to file offsets through the section table. The resource section is read into a
 * ResourceTree, whose Find walks the type, name and language levels in turn. Every read is
 * bounds-checked, and any failed step returns nothing.
 */
#include "innounp/inno/loader/pe_resource.h"

#include <algorithm>
#include <string>

#include "innounp/inno/stream/byte_reader.h"

namespace tavrix::inno {

namespace {

// RT_RCDATA, the type id searched for at the first level of the resource tree.
constexpr std::uint32_t kRcData = 10;
// In OffsetToData this high bit marks a subdirectory. In Name it marks a string name, which Find
// never matches against a numeric id.
constexpr std::uint32_t kSubdirectory = 0x80000000u;
// A directory claiming more named plus id entries than this is treated as damaged rather than
// scanned.
constexpr unsigned kMaxEntries = 4096;

// Section header fields in load order: VirtualAddress, VirtualSize, PointerToRawData,
// SizeOfRawData.
struct Section {
  std::uint32_t rva, size, raw, rawSize;
};

// The resource section's bytes and the RVA they start at.
struct ResourceTree {
  // Raw bytes starting at the resource directory; every offset passed to Find is relative to this
  // start.
  std::string bytes;
  std::uint32_t rva = 0;

  // The entry of `id` in the directory at `offset`: its OffsetToData field.
  std::optional<std::uint32_t> Find(std::uint32_t offset, std::optional<std::uint32_t> id) const {
    // A directory header is 16 bytes, with the named and id entry counts at 12 and 14. Testing
    // offset > size first keeps the subtraction from wrapping.
    if (offset > bytes.size() || bytes.size() - offset < 16) return std::nullopt;
    const unsigned named = LoadU16(&bytes[offset + 12]);
    const unsigned ids = LoadU16(&bytes[offset + 14]);
    const unsigned count = named + ids;
    if (count > kMaxEntries) return std::nullopt;
    for (unsigned i = 0; i < count; ++i) {
      // The 8-byte entries follow the header, named ones first, so one loop over both counts
      // covers every entry.
      const std::size_t at = offset + 16 + std::size_t{8} * i;
      if (at + 8 > bytes.size()) return std::nullopt;
      const std::uint32_t name = LoadU32(&bytes[at]);
      // With no id the first entry is taken, which is how the first language is chosen. The
      // OffsetToData returned keeps its subdirectory bit for the caller to test.
      if (!id || (!(name & kSubdirectory) && name == *id)) return LoadU32(&bytes[at + 4]);
    }
    return std::nullopt;
  }
};

}  // namespace

std::optional<ResourceSpan> FindRcData(const InputFile& file, std::uint32_t id) {
  const std::string dos = file.ReadAt(0, 64);
  if (dos.size() < 64 || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  // e_lfanew, the PE header's file offset, is stored at byte 60 of the DOS header.
  const std::uint32_t pe = LoadU32(&dos[60]);
  const std::string coff = file.ReadAt(pe, 24);
  // 24 bytes hold the 4-byte signature plus the 20-byte COFF header, so NumberOfSections sits at 6
  // and SizeOfOptionalHeader at 20.
  if (coff.size() < 24 || coff.compare(0, 4, std::string("PE\0\0", 4)) != 0) return std::nullopt;
  const unsigned sectionCount = LoadU16(&coff[6]);
  const unsigned optionalSize = LoadU16(&coff[20]);
  const std::string optional = file.ReadAt(pe + 24, optionalSize);
  if (optional.size() != optionalSize || optionalSize < 2) return std::nullopt;
  const unsigned magic = LoadU16(&optional[0]);
  // Magic 0x20b marks PE32+, whose data directories start at 112 instead of 96. The resource
  // directory is entry 2, so three 8-byte entries must fit.
  const std::size_t dirs = magic == 0x20b ? 112 : 96;
  if (optionalSize < dirs + 3 * 8) return std::nullopt;
  const std::uint32_t resourceRva = LoadU32(&optional[dirs + 16]);
  const std::uint32_t resourceSize = LoadU32(&optional[dirs + 20]);
  if (resourceRva == 0 || resourceSize == 0) return std::nullopt;

  // The section table follows the optional header, at 40 bytes a section.
  const std::string table = file.ReadAt(pe + 24 + optionalSize, std::size_t{40} * sectionCount);
  if (table.size() != std::size_t{40} * sectionCount) return std::nullopt;
  // The lambda picks the section whose virtual span (the larger of its virtual and raw sizes)
  // holds rva, then requires the whole range to lie in its raw data. Example: rva 0x3000, raw
  // 0x1200, rawSize 0x800. A range at 0x3100 of size 0x100 maps to 0x1300, while size 0x800 fails
  // because 0x100 + 0x800 exceeds 0x800.
  auto toFile = [&](std::uint32_t rva, std::uint32_t size) -> std::optional<std::uint64_t> {
    for (unsigned i = 0; i < sectionCount; ++i) {
      const char* s = &table[std::size_t{40} * i];
      const Section sec{LoadU32(s + 12), LoadU32(s + 8), LoadU32(s + 20), LoadU32(s + 16)};
      const std::uint64_t span = std::max(sec.size, sec.rawSize);
      if (rva >= sec.rva && rva - sec.rva < span) {
        const std::uint64_t inside = rva - sec.rva;
        if (inside + size > sec.rawSize) return std::nullopt;
        return sec.raw + inside;
      }
    }
    return std::nullopt;
  };
  // Size 0 only checks that the start falls in raw data. A short read below leaves Find's bounds
  // checks to reject it.
  const auto resourceAt = toFile(resourceRva, 0);
  if (!resourceAt) return std::nullopt;
  ResourceTree tree{file.ReadAt(*resourceAt, std::min<std::uint32_t>(resourceSize, 64u << 20)),
                    resourceRva};

  const auto types = tree.Find(0, kRcData);
  // The type and name levels must point to subdirectories, and the language level must point to a
  // data entry.
  if (!types || !(*types & kSubdirectory)) return std::nullopt;
  const auto names = tree.Find(*types & ~kSubdirectory, id);
  if (!names || !(*names & kSubdirectory)) return std::nullopt;
  const auto language = tree.Find(*names & ~kSubdirectory, std::nullopt);
  if (!language || (*language & kSubdirectory)) return std::nullopt;
  // A data entry is 16 bytes: its data RVA, then its size. That RVA is relative to the image, not
  // the tree, so it goes through toFile again.
  if (*language > tree.bytes.size() || tree.bytes.size() - *language < 16) return std::nullopt;
  const std::uint32_t dataRva = LoadU32(&tree.bytes[*language]);
  const std::uint32_t dataSize = LoadU32(&tree.bytes[*language + 4]);
  const auto dataAt = toFile(dataRva, dataSize);
  // toFile checks only the section's raw size, so the span is also checked against the file's real
  // size.
  if (!dataAt || *dataAt > file.Size() || dataSize > file.Size() - *dataAt) return std::nullopt;
  return ResourceSpan{*dataAt, dataSize};
}

}  // namespace tavrix::inno
