// CRC-32 (the zip polynomial) for checking package data, computed eight bytes at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavrix::package {

// Continues a checksum: start with 0, feed the pieces in order.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);
inline std::uint32_t Crc32(std::string_view bytes) { return Crc32(0, bytes.data(), bytes.size()); }

}  // namespace tavrix::package
