/*
 * Bounded little-endian reading: every read goes through Take, which throws FormatError rather
 * than pass the end, and the enum, flag and string readers add their own range checks.
 */
#include "innounp/inno/stream/byte_reader.h"

namespace tavrix::inno {

std::uint32_t LoadU32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint16_t LoadU16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::string_view ByteReader::Take(std::size_t size) {
  if (size > Left()) throw FormatError("the setup data ends early");
  const std::string_view part = data_.substr(pos_, size);
  pos_ += size;
  return part;
}

std::uint64_t ByteReader::Number(std::size_t size) {
  const std::string_view b = Take(size);
  std::uint64_t value = 0;
  // Walks from the last byte down so the first byte ends up lowest: bytes 01 02 give 0x0201.
  for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(b[i]);
  return value;
}

unsigned ByteReader::Enum(unsigned count, const char* what) {
  const unsigned value = U8();
  if (value >= count) throw FormatError(std::string("unexpected value for ") + what);
  return value;
}

std::uint64_t ByteReader::Flags(unsigned bits) {
  std::size_t bytes = (bits + 7) / 8;
  // Sets of 17 to 24 flags take 4 bytes, so 20 bits read 4 bytes but decode only the first 3.
  if (bytes == 3) bytes = 4;
  const std::string_view b = Take(bytes);
  std::uint64_t value = 0;
  const std::size_t used = (bits + 7) / 8;  // the padding byte of a 3-byte set is ignored
  for (std::size_t i = 0; i < used && i < 8; ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[i])) << (8 * i);
  // Any bit at or above `bits` makes the read fail: a 5-flag set holding byte 0x20 throws.
  if (bits < 64 && (value >> bits) != 0) throw FormatError("unexpected flags set");
  return value;
}

std::string ByteReader::String() {
  const std::uint32_t size = U32();
  if (size > Left()) throw FormatError("a text runs past the end of the setup data");
  return Bytes(size);
}

}  // namespace tavrix::inno
