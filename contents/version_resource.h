// Reader of the version resource of a Windows executable (PE file), written for hostile
// input: it never reads outside the file and never loops on crafted offsets.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contents/byte_source.h"

namespace tavrix {

struct VersionResource {
  bool hasFixedInfo = false;       // VS_FIXEDFILEINFO present
  std::uint32_t fileVersionMS = 0; // major << 16 | minor
  std::uint32_t fileVersionLS = 0; // build << 16 | revision
  // \VarFileInfo\Translation pairs as (language, code page), in file order.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
  // Every string of \StringFileInfo: (block name such as "040904b0", key, UTF-8 value).
  struct Entry {
    std::string block, key, value;
  };
  std::vector<Entry> strings;

  // Value at "\StringFileInfo\<block>\<key>" (block and key compared without letter
  // case, as the system does), if any.
  std::optional<std::string> QueryString(std::string_view block, std::string_view key) const;
};

// The version resource of the file, or nothing when it is no PE file, has none, or
// cannot be read.
std::optional<VersionResource> ReadVersionResource(const std::string& path);
// The same from an open file, reading only the headers and the resource it needs.
std::optional<VersionResource> ReadVersionResource(ByteSource& file);
// The same from bytes already in memory.
std::optional<VersionResource> ParseVersionResource(std::string_view fileBytes);

}  // namespace tavrix
