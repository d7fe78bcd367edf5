#include "contents/pe_icon.h"

#include <algorithm>

#include "contents/pe_resources.h"

namespace tavrix {

namespace {

constexpr std::uint32_t kResourceTypeIcon = 3;
constexpr std::uint32_t kResourceTypeGroupIcon = 14;
constexpr std::size_t kGroupHeader = 6, kGroupEntry = 14, kMaxGroupEntries = 256;
// A 256 by 256 image of 32 bits with its mask takes about 270 KB; nothing real is bigger.
constexpr std::size_t kMaxImageBytes = 1 << 20;
constexpr std::size_t kIconDirectoryBytes = 6 + 16;

struct GroupEntry {
  int width, height;
  std::uint16_t bitCount;
  std::uint32_t bytes;
  std::uint16_t id;
  std::string header;  // the first 12 bytes, which an .ico directory entry repeats
};

void PutU16(std::string& s, std::uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}

void PutU32(std::string& s, std::uint32_t v) {
  PutU16(s, std::uint16_t(v & 0xFFFF));
  PutU16(s, std::uint16_t(v >> 16));
}

std::optional<GroupEntry> LargestEntry(const std::string& group) {
  if (group.size() < kGroupHeader || LoadU16(group.data() + 2) != 1) return std::nullopt;
  const std::size_t declared = LoadU16(group.data() + 4);
  const std::size_t count = std::min({declared, kMaxGroupEntries, (group.size() - kGroupHeader) / kGroupEntry});
  std::optional<GroupEntry> best;
  for (std::size_t i = 0; i < count; ++i) {
    const char* e = group.data() + kGroupHeader + i * kGroupEntry;
    GroupEntry entry{std::uint8_t(e[0]) ? std::uint8_t(e[0]) : 256, std::uint8_t(e[1]) ? std::uint8_t(e[1]) : 256,
                     LoadU16(e + 6), LoadU32(e + 8), LoadU16(e + 12), std::string(e, 12)};
    if (entry.bytes == 0 || entry.bytes > kMaxImageBytes) continue;
    const auto area = [](const GroupEntry& g) { return g.width * g.height; };
    if (!best || area(entry) > area(*best) || (area(entry) == area(*best) && entry.bitCount > best->bitCount))
      best = entry;
  }
  return best;
}

bool IsPng(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// A bitmap image begins with its BITMAPINFOHEADER: 40 bytes, up to 124 in its later forms.
bool IsBitmap(const std::string& bytes) {
  if (bytes.size() <= 124) return false;
  const std::uint32_t header = LoadU32(bytes.data());
  return header >= 40 && header <= 124;
}

}  // namespace

std::optional<PeIcon> FindLargestIcon(ByteSource& file) {
  PeResources resources(file);
  if (!resources.Found()) return std::nullopt;
  auto group = resources.Data(kResourceTypeGroupIcon, std::nullopt, kGroupHeader + kMaxGroupEntries * kGroupEntry);
  if (!group) return std::nullopt;
  auto entry = LargestEntry(*group);
  if (!entry) return std::nullopt;
  auto image = resources.Data(kResourceTypeIcon, entry->id, entry->bytes);
  if (!image || image->size() != entry->bytes) return std::nullopt;  // cut short: damaged

  PeIcon icon;
  icon.width = entry->width;
  icon.height = entry->height;
  if (IsPng(*image)) {
    icon.format = PeIcon::Format::Png;
    icon.bytes = std::move(*image);
    return icon;
  }
  if (!IsBitmap(*image)) return std::nullopt;
  // An .ico file of one image: its directory, the group's entry with the image's offset
  // in place of its resource id, then the image.
  icon.bytes.reserve(kIconDirectoryBytes + image->size());
  PutU16(icon.bytes, 0);
  PutU16(icon.bytes, 1);
  PutU16(icon.bytes, 1);
  icon.bytes += entry->header;
  PutU32(icon.bytes, std::uint32_t(kIconDirectoryBytes));
  icon.bytes += *image;
  return icon;
}

std::optional<PeIcon> ReadProgramIcon(const std::string& path) {
  FileSource file(path);
  if (!file.IsOpen()) return std::nullopt;
  return FindLargestIcon(file);
}

}  // namespace tavrix
