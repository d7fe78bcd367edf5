// The package checksum: CRC-32C, the same from the processor's instruction and the tables.
#include <gtest/gtest.h>

#include <string>

#include "package/crc32.h"

using tavrix::package::Crc32;
using tavrix::package::Crc32Portable;

TEST(PackageChecksum, KnownValueAndBothPathsAgreeInPieces) {
  EXPECT_EQ(Crc32("123456789"), 0xE3069283u);
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 131 + i / 7));
  const std::uint32_t whole = Crc32Portable(0, bytes.data(), bytes.size());
  EXPECT_EQ(Crc32(bytes), whole);
  // Pieces of odd lengths, as the unpacker feeds its blocks.
  std::uint32_t crc = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 333)
    crc = Crc32(crc, bytes.data() + at, std::min<std::size_t>(333, bytes.size() - at));
  EXPECT_EQ(crc, whole);
}
