// The resources of a PE file: DOS and PE headers, the section table and the three levels
// of the resource directory (type, name, language), every offset checked against the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contents/byte_source.h"

namespace tavrix {

struct PeSection {
  std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

class PeResources {
 public:
  // Reads the headers; Found() is false for a file that is no PE file or has no resources.
  explicit PeResources(ByteSource& file);
  bool Found() const { return found_; }
  // The bytes of the resource of this type with the numeric id (or the first of the type,
  // whatever its name, without one), in its first language; at most maxBytes of them.
  // Nothing when it is missing or its headers point outside the file.
  std::optional<std::string> Data(std::uint32_t type, std::optional<std::uint32_t> id, std::size_t maxBytes);

 private:
  ByteSource& file_;
  std::vector<PeSection> sections_;
  std::uint64_t offset_ = 0, available_ = 0;  // the resource directory's place in the file
  bool found_ = false;
};

// The raw VS_VERSIONINFO bytes (at most 64 KiB), or nothing when the file is no PE file,
// has no version resource, or its headers point outside the file.
std::optional<std::string> FindVersionResourceData(ByteSource& file);

}  // namespace tavrix
