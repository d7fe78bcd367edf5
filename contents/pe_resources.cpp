#include "contents/pe_resources.h"

#include <algorithm>
#include <vector>

namespace tavrix {

namespace {

constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kVersionResourceId = 1;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::size_t kMaxSections = 96;          // the loader's own limit
constexpr std::size_t kMaxVersionBytes = 0x10000;  // the block length is a 16-bit field

struct DirectoryEntry {
  std::uint32_t name, offset;
};

// A loaded image's address (RVA) as a range of the file: the file offset and how many
// bytes of the section's raw data follow it there.
struct FileRange {
  std::uint64_t offset = 0, available = 0;
};

std::optional<FileRange> MapAddress(const std::vector<PeSection>& sections, std::uint32_t rva) {
  for (const auto& s : sections) {
    const std::uint64_t span = std::max(s.virtualSize, s.rawSize);
    if (rva < s.virtualAddress || rva - s.virtualAddress >= span) continue;
    const std::uint64_t delta = rva - s.virtualAddress;
    if (delta >= s.rawSize) return std::nullopt;  // not backed by file data
    return FileRange{std::uint64_t(s.rawOffset) + delta, s.rawSize - delta};
  }
  return std::nullopt;
}

// The entries of one resource directory, as far as they lie inside the resource data.
std::vector<DirectoryEntry> ReadDirectory(ByteSource& file, const FileRange& resources, std::uint32_t offset) {
  std::vector<DirectoryEntry> entries;
  if (offset > resources.available || resources.available - offset < 16) return entries;
  auto header = file.Read(resources.offset + offset, 16);
  if (!header) return entries;
  const std::uint64_t declared = std::uint64_t(LoadU16(header->data() + 12)) + LoadU16(header->data() + 14);
  const std::uint64_t fitting = (resources.available - offset - 16) / 8;
  const std::size_t count = std::size_t(std::min(declared, fitting));
  auto table = file.Read(resources.offset + offset + 16, count * 8);
  if (!table) return entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back({LoadU32(table->data() + i * 8), LoadU32(table->data() + i * 8 + 4)});
  return entries;
}

// The subdirectory of the entry with the given numeric id (or the first subdirectory
// when id is empty).
std::optional<std::uint32_t> Subdirectory(const std::vector<DirectoryEntry>& entries,
                                          std::optional<std::uint32_t> id) {
  for (const auto& e : entries) {
    if (!(e.offset & kSubdirectoryBit)) continue;
    if (id && e.name != *id) continue;
    return e.offset & ~kSubdirectoryBit;
  }
  return std::nullopt;
}

std::vector<PeSection> ReadSections(ByteSource& file, std::uint64_t at, std::size_t count) {
  std::vector<PeSection> sections;
  auto table = file.Read(at, std::min(count, kMaxSections) * 40);
  if (!table) return sections;
  for (std::size_t i = 0; i * 40 < table->size(); ++i) {
    const char* s = table->data() + i * 40;
    sections.push_back({LoadU32(s + 12), LoadU32(s + 8), LoadU32(s + 16), LoadU32(s + 20)});
  }
  return sections;
}

}  // namespace

PeResources::PeResources(ByteSource& file) : file_(file) {
  auto dos = file.Read(0, 64);
  if (!dos || dos->compare(0, 2, "MZ") != 0) return;
  const std::uint64_t pe = LoadU32(dos->data() + 0x3C);
  auto headers = file.Read(pe, 24);
  if (!headers || headers->compare(0, 4, std::string("PE\0\0", 4)) != 0) return;
  const std::size_t sectionCount = LoadU16(headers->data() + 6);
  const std::size_t optionalSize = LoadU16(headers->data() + 20);
  const std::uint64_t optional = pe + 24;

  auto magic = file.U16(optional);
  if (!magic) return;
  std::size_t directories;
  if (*magic == 0x10b) {
    directories = 96;
  } else if (*magic == 0x20b) {
    directories = 112;
  } else {
    return;
  }
  // The resource table is data directory 2; it must lie inside the optional header.
  auto rvaCount = file.U32(optional + directories - 4);
  if (!rvaCount || *rvaCount < 3 || directories + 3 * 8 > optionalSize) return;
  auto resourceRva = file.U32(optional + directories + 2 * 8);
  if (!resourceRva || *resourceRva == 0) return;

  sections_ = ReadSections(file, optional + optionalSize, sectionCount);
  auto resources = MapAddress(sections_, *resourceRva);
  if (!resources || resources->offset >= file.Size()) return;
  resources->available = std::min(resources->available, file.Size() - resources->offset);
  offset_ = resources->offset;
  available_ = resources->available;
  found_ = true;
}

std::optional<std::string> PeResources::Data(std::uint32_t type, std::optional<std::uint32_t> id,
                                              std::size_t maxBytes) {
  if (!found_) return std::nullopt;
  const FileRange resources{offset_, available_};
  // Type, then name (the given id, else the first), then the first language.
  auto types = ReadDirectory(file_, resources, 0);
  auto names = Subdirectory(types, type);
  if (!names) return std::nullopt;
  auto languages = Subdirectory(ReadDirectory(file_, resources, *names), id);
  if (!languages) return std::nullopt;
  std::optional<std::uint32_t> leaf;
  for (const auto& e : ReadDirectory(file_, resources, *languages)) {
    if (!(e.offset & kSubdirectoryBit)) {
      leaf = e.offset;
      break;
    }
  }
  if (!leaf || *leaf > available_ || available_ - *leaf < 16) return std::nullopt;
  auto dataEntry = file_.Read(offset_ + *leaf, 16);
  if (!dataEntry) return std::nullopt;

  auto data = MapAddress(sections_, LoadU32(dataEntry->data()));
  if (!data) return std::nullopt;
  const std::uint64_t size =
      std::min<std::uint64_t>({LoadU32(dataEntry->data() + 4), data->available, maxBytes});
  const std::uint64_t inFile = file_.Size() > data->offset ? file_.Size() - data->offset : 0;
  return file_.Read(data->offset, std::size_t(std::min(size, inFile)));
}

std::optional<std::string> FindVersionResourceData(ByteSource& file) {
  PeResources resources(file);
  // VS_VERSION_INFO is id 1; else the first.
  auto data = resources.Data(kResourceTypeVersion, kVersionResourceId, kMaxVersionBytes);
  if (!data) data = resources.Data(kResourceTypeVersion, std::nullopt, kMaxVersionBytes);
  return data;
}

}  // namespace tavrix
