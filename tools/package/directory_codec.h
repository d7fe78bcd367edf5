// Encoding of a package's directory (everything but the file data) and of its fixed header.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "package/package_format.h"

namespace tavrix::package {

struct FixedHeader {
  std::string headerText;
  std::uint32_t formatRevision = kFormatRevision;
  std::uint32_t flags = 0;
  std::uint32_t slices = 0;
  std::uint64_t directoryOffset = 0;
  std::uint64_t directorySize = 0;
  std::uint32_t directoryCrc = 0;
};

// kFixedHeaderSize bytes, ending with a checksum of all bytes before it.
std::string EncodeFixedHeader(const FixedHeader& header);
// False when the checksum does not match.
bool DecodeFixedHeader(std::string_view bytes, FixedHeader& header);

std::string EncodeDirectory(const Package& package);
// False when the bytes do not form a consistent directory (bad counts, bad indexes,
// bad dates, sizes whose total does not fit in 64 bits); never reads outside `bytes`.
bool DecodeDirectory(std::string_view bytes, Package& package);

std::string EncodeSliceHeader(std::uint32_t slice);
bool DecodeSliceHeader(std::string_view bytes, std::uint32_t& slice);

// True for "yyyy.mm.dd hh:mm" with plausible numbers.
bool IsValidDate(std::string_view date);

}  // namespace tavrix::package
