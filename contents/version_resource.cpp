/*
 * Reads the version resource of a PE file. FindVersionResourceData finds the resource's bytes,
 * from a file or from memory. ParseVersionInfo then walks its tree of blocks: ParseBlock reads one
 * block and clips it to its parent's end, and ForEachChild steps through the siblings. From the
 * root it takes the fixed file version, every StringFileInfo string with its table's name, and the
 * VarFileInfo translation pairs. QueryString later finds a string by table and key, ignoring
 * letter case.
 */
#include "contents/version_resource.h"

#include "contents/byte_source.h"
#include "contents/pe_resources.h"
#include "core/ascii_text.h"

namespace tavrix {

namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

// One node of the VS_VERSIONINFO tree: wLength, wValueLength, wType, a UTF-16 key, the
// value and the children, each part aligned to four bytes from the resource's start.
struct Block {
  std::size_t end = 0;           // one past the block's last byte
  std::u16string key;
  std::string_view value;        // clipped to the block
  std::size_t childrenStart = 0;
};

// For example 38 becomes 40, and 40 stays 40.
constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// The block at pos, clipped to limit; nothing when not even its header fits.
std::optional<Block> ParseBlock(std::string_view data, std::size_t pos, std::size_t limit) {
  // The first check also keeps limit - pos from underflowing when pos lies past limit.
  if (pos > limit || limit - pos < 6) return std::nullopt;
  const std::size_t length = LoadU16(data.data() + pos);
  const std::size_t valueLength = LoadU16(data.data() + pos + 2);
  const bool text = LoadU16(data.data() + pos + 4) == 1;
  if (length < 6) return std::nullopt;
  Block block;
  // The length is clipped to the limit, so a block that claims more than its parent holds ends
  // where the parent ends.
  block.end = std::min(pos + length, limit);
  std::size_t at = pos + 6;
  while (at + 2 <= block.end) {
    char16_t c = LoadU16(data.data() + at);
    at += 2;
    if (c == 0) break;
    block.key.push_back(c);
  }
  // Example: the root's 15-character key and its zero end at byte 38, so the value starts at 40; a
  // 52-byte binary value puts the children at Align4(92) = 92.
  const std::size_t valueStart = std::min(Align4(at), block.end);
  // wType 1 means text, whose wValueLength counts UTF-16 units, two bytes each.
  const std::size_t valueBytes = text ? valueLength * 2 : valueLength;
  block.value = data.substr(valueStart, std::min(valueBytes, block.end - valueStart));
  block.childrenStart = std::min(Align4(valueStart + valueBytes), block.end);
  return block;
}

// Each child of parent in turn; every step advances by at least eight bytes.
template <typename Visit>
void ForEachChild(std::string_view data, const Block& parent, Visit visit) {
  std::size_t pos = parent.childrenStart;
  while (auto child = ParseBlock(data, pos, parent.end)) {
    visit(*child);
    // The next sibling starts at this block's declared length, rounded up to four; ParseBlock
    // stops the loop at the parent's end.
    pos = Align4(pos + LoadU16(data.data() + pos));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// A string value: UTF-16 up to its terminating zero or the end of the value's block.
std::string StringValue(std::string_view data, const Block& block) {
  if (block.value.empty()) return {};
  std::u16string text;
  const std::size_t start = std::size_t(block.value.data() - data.data());
  // The scan runs from the value's first byte to the block's end and stops at the first zero; the
  // value's length only decides whether there is any text.
  for (std::size_t at = start; at + 2 <= block.end; at += 2) {
    char16_t c = LoadU16(data.data() + at);
    if (c == 0) break;
    text.push_back(c);
  }
  return ToUtf8(text);
}

std::optional<VersionResource> ParseVersionInfo(std::string_view data) {
  auto root = ParseBlock(data, 0, data.size());
  if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
  VersionResource resource;
  // A VS_FIXEDFILEINFO is 52 bytes; after the signature and the structure version, the file
  // version's high and low words sit at offsets 8 and 12.
  if (root->value.size() >= 52 && LoadU32(root->value.data()) == kFixedInfoSignature) {
    resource.hasFixedInfo = true;
    resource.fileVersionMS = LoadU32(root->value.data() + 8);
    resource.fileVersionLS = LoadU32(root->value.data() + 12);
  }
  ForEachChild(data, *root, [&](const Block& info) {
    if (info.key == u"StringFileInfo") {
      ForEachChild(data, info, [&](const Block& table) {
        const std::string name = ToUtf8(table.key);
        ForEachChild(data, table, [&](const Block& entry) {
          resource.strings.push_back({name, ToUtf8(entry.key), StringValue(data, entry)});
        });
      });
    } else if (info.key == u"VarFileInfo") {
      ForEachChild(data, info, [&](const Block& var) {
        if (var.key != u"Translation") return;
        // Each translation is four bytes, language then code page; a trailing part shorter than
        // four bytes is ignored.
        for (std::size_t i = 0; i + 4 <= var.value.size(); i += 4)
          resource.translations.emplace_back(LoadU16(var.value.data() + i),
                                             LoadU16(var.value.data() + i + 2));
      });
    }
  });
  return resource;
}

}  // namespace

std::optional<std::string> VersionResource::QueryString(std::string_view block,
                                                        std::string_view key) const {
  for (const auto& entry : strings)
    if (EqualsNoCase(entry.block, block) && EqualsNoCase(entry.key, key)) return entry.value;
  return std::nullopt;
}

std::optional<VersionResource> ReadVersionResource(const std::string& path) {
  FileSource file(path);
  if (!file.IsOpen()) return std::nullopt;
  return ReadVersionResource(file);
}

std::optional<VersionResource> ReadVersionResource(ByteSource& file) {
  auto data = FindVersionResourceData(file);
  if (!data) return std::nullopt;
  return ParseVersionInfo(*data);
}

std::optional<VersionResource> ParseVersionResource(std::string_view fileBytes) {
  MemorySource file(fileBytes);
  auto data = FindVersionResourceData(file);
  if (!data) return std::nullopt;
  return ParseVersionInfo(*data);
}

}  // namespace tavrix
