// CRC-32C (Castagnoli) for checking package data: the processor's CRC instruction where
// there is one, eight table lookups a step elsewhere; both give the same values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavrix::package {

// Continues a checksum: start with 0, feed the pieces in order.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);
inline std::uint32_t Crc32(std::string_view bytes) { return Crc32(0, bytes.data(), bytes.size()); }

// The table version alone, so tests can hold both paths to the same values.
std::uint32_t Crc32Portable(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace tavrix::package
