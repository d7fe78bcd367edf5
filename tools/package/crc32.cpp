/*
 * Computes CRC-32C over bytes in a way that can be continued across calls. The portable path
 * builds eight 256-entry tables once, on first use. It consumes eight bytes per step with one
 * lookup per byte, then finishes byte by byte. On x86-64 with GCC or Clang, a second path uses the
 * processor's CRC instruction when the running processor supports SSE4.2. Both paths invert the
 * incoming value on entry and the result on exit, so passing one call's result into the next
 * continues the checksum.
 */
#include "package/crc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define TAVRIX_HAVE_SSE42_PATH 1
#endif

namespace tavrix::package {

namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables MakeTables() {
  Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Table 0 is the one-byte table: eight shift steps applied to each byte value.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0x82F63B78u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

const Tables& TheTables() {
  static const Tables tables = MakeTables();
  return tables;
}

}  // namespace

std::uint32_t Crc32Portable(std::uint32_t crc, const void* data, std::size_t size) {
  const Tables& t = TheTables();
  const auto* p = static_cast<const unsigned char*>(data);
  crc = ~crc;
  // Slicing by eight: little-endian hosts only, which is every host this builds on.
  while (size >= 8) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    // Only the first four bytes meet the running CRC; byte 0 is looked up in table 7 and byte 7 in
    // table 0, by their distance from the end.
    lo ^= crc;
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    size -= 8;
  }
  while (size--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

#ifdef TAVRIX_HAVE_SSE42_PATH
namespace {

__attribute__((target("sse4.2"))) std::uint32_t Crc32Hardware(std::uint32_t crc, const void* data,
                                                              std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t c = ~crc;
  while (size >= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    c = _mm_crc32_u64(c, v);
    p += 8;
    size -= 8;
  }
  // The 64-bit instruction keeps the CRC in the low 32 bits, so this truncation loses nothing.
  auto c32 = static_cast<std::uint32_t>(c);
  while (size--) c32 = _mm_crc32_u8(c32, *p++);
  return ~c32;
}

// Checked once at start-up; processors without SSE4.2 take the table path.
const bool kHardware = __builtin_cpu_supports("sse4.2");

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  return kHardware ? Crc32Hardware(crc, data, size) : Crc32Portable(crc, data, size);
}
#else
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  return Crc32Portable(crc, data, size);
}
#endif

}  // namespace tavrix::package
