// The header block framing: checksummed 4096-byte chunks and the LZMA1 stream inside.
#include <gtest/gtest.h>

#include <lzma.h>
#include <string>
#include <zlib.h>

#include "innounp/inno/records/encryption_header.h"
#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/stream/header_block.h"

using namespace tavrix::inno;

namespace {

std::string Framed(const std::string& data) {
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += 4096) {
    const std::string chunk = data.substr(at, 4096);
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                                      static_cast<uInt>(chunk.size())));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(crc >> (8 * i)));
    out += chunk;
  }
  return out;
}

// A raw LZMA1 stream led by the five property bytes the compiler writes.
std::string Lzma1(const std::string& data) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  options.dict_size = 1 << 20;
  const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::string out(data.size() + data.size() / 2 + 1024, '\0');
  std::size_t written = 0;
  EXPECT_EQ(lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                                   reinterpret_cast<uint8_t*>(out.data()), &written, out.size()),
            LZMA_OK);
  out.resize(written);
  std::string props(5, '\0');
  props[0] = static_cast<char>((options.pb * 5 + options.lp) * 9 + options.lc);
  for (int i = 0; i < 4; ++i) props[1 + i] = static_cast<char>(options.dict_size >> (8 * i));
  return props + out;
}

std::string Sample(std::size_t size) {
  std::string s;
  for (std::size_t i = 0; s.size() < size; ++i) s += "record " + std::to_string(i * 7919 % 1000) + ";";
  return s.substr(0, size);
}

TEST(HeaderBlock, StoredAndCompressedBlocksDecode) {
  const std::string data = Sample(10000);  // three chunks, the last one short
  EXPECT_EQ(DecodeHeaderBlock(Framed(data), false), data);
  EXPECT_EQ(DecodeHeaderBlock(Framed(Lzma1(data)), true), data);
}

TEST(HeaderBlock, DamageIsAFormatError) {
  struct Damage {
    const char* name;
    std::string bytes;
    bool compressed;
  };
  const std::string packed = Framed(Lzma1(Sample(10000)));
  const std::string plain = Framed(Sample(10000));
  std::string flipped = packed;
  flipped[100] ^= 1;
  std::string badCrc = packed;
  badCrc[0] ^= 1;
  for (const auto& d : {Damage{"a data byte", flipped, true}, Damage{"a checksum", badCrc, true},
                        Damage{"cut inside a checksum", plain.substr(0, 4096 + 4 + 2), false},
                        Damage{"checksum without data", plain.substr(0, 4096 + 4 + 4), false},
                        Damage{"no stream at all", Framed("\x01\x02"), true}})
    EXPECT_THROW(DecodeHeaderBlock(d.bytes, d.compressed), FormatError) << d.name;
}

// A tiny block that would decode to far more than its size allows is refused, not
// decoded into memory.
TEST(HeaderBlock, OutputIsBoundedByTheStoredSize) {
  const std::string stored = Framed(Lzma1(std::string(64u << 20, '\0')));
  ASSERT_LT(HeaderBlockLimit(stored.size()), 64u << 20);
  EXPECT_THROW(DecodeHeaderBlock(stored, true), FormatError);
}

TEST(ByteReader, CountsAndLengthsAreCheckedAgainstTheBytesPresent) {
  const std::string huge("\xFF\xFF\xFF\x7F" "abc", 7);
  ByteReader strings(huge);
  EXPECT_THROW(strings.String(), FormatError);
  ByteReader numbers(std::string_view("\x01\x02\x03", 3));
  EXPECT_THROW(numbers.U32(), FormatError);
  ByteReader enums(std::string_view("\x03", 1));
  EXPECT_THROW(enums.Enum(3, "test"), FormatError);
  // Sets of 17 to 24 flags take four bytes; unused bits must be clear.
  ByteReader sets(std::string_view("\xFF\xFF\x01\x00\x02", 5));
  EXPECT_EQ(sets.Flags(17), 0x1FFFFu);
  EXPECT_EQ(sets.Left(), 1u);
  EXPECT_THROW(sets.Flags(1), FormatError);
}

}  // namespace

// From 6.5 an encryption header follows the version text: a CRC-32, then the use of
// encryption, the key derivation's salt and iterations, the base nonce and the password
// test. A changed byte fails its checksum; an unknown use is refused.
TEST(EncryptionHeader, ReadsItsFieldsAndChecksItsSum) {
  std::string record;
  record.push_back(1);  // files encrypted
  for (int i = 0; i < 16; ++i) record.push_back(static_cast<char>(0x10 + i));
  for (const unsigned char b : {0x40, 0x0D, 0x03, 0x00}) record.push_back(static_cast<char>(b));  // 200000
  for (int i = 0; i < 24; ++i) record.push_back(static_cast<char>(0x80 + i));
  for (const unsigned char b : {0x78, 0x56, 0x34, 0x12}) record.push_back(static_cast<char>(b));
  auto stored = [](const std::string& r) {
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(r.data()), 49));
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(crc >> (8 * i)));
    return s + r;
  };
  const auto header = tavrix::inno::ReadEncryptionHeader(stored(record));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->use, tavrix::inno::EncryptionUse::kFiles);
  EXPECT_EQ(header->check.iterations, 200000);
  EXPECT_EQ(header->check.keySalt, record.substr(1, 16));
  EXPECT_EQ(header->check.baseNonce, record.substr(21, 24));
  EXPECT_EQ(header->check.test, 0x12345678u);

  std::string changed = stored(record);
  changed[10] ^= 1;
  EXPECT_FALSE(tavrix::inno::ReadEncryptionHeader(changed));
  record[0] = 3;  // no such use
  EXPECT_FALSE(tavrix::inno::ReadEncryptionHeader(stored(record)));
}
