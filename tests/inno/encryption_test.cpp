// 6.4's encryption: HChaCha20 and XChaCha20 against the published test vectors
// (draft-irtf-cfrg-xchacha-03), the per-chunk nonce, and the password check.
#include <gtest/gtest.h>

#include <string>

#include "innounp/inno/crypto/password.h"
#include "innounp/inno/crypto/xchacha20.h"

using namespace tavrix::inno;

namespace {

std::string Hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string Counting(unsigned from, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(from + i));
  return s;
}

TEST(XChaCha20, HChaCha20GivesTheDraftsSubkey) {
  const auto subkey = HChaCha20(Counting(0, 32), Hex("000000090000004a0000000031415927"));
  EXPECT_EQ(std::string(subkey.begin(), subkey.end()),
            Hex("82413b4227b27bfed30e42508a877d73a0f9e4d58a74a853c12ec41326d3ecdc"));
}

TEST(XChaCha20, EncryptsTheDraftsPlaintext) {
  const std::string plain =
      "The dhole (pronounced \"dole\") is also known as the Asiatic wild dog, red dog, and whistling dog. "
      "It is about the size of a German shepherd but looks more like a long-legged fox. This highly elusive "
      "and skilled jumper is classified with wolves, coyotes, jackals, and foxes in the taxonomic family Canidae.";
  const std::string expected = Hex(
      "4559abba4e48c16102e8bb2c05e6947f50a786de162f9b0b7e592a9b53d0d4e98d8d6410d540a1a6375b26d80dace4fa"
      "b52384c731acbf16a5923c0c48d3575d4d0d2c673b666faa731061277701093a6bf7a158a8864292a41c48e3a9b4c0da"
      "ece0f8d98d0d7e05b37a307bbb66333164ec9e1b24ea0d6c3ffddcec4f68e7443056193a03c810e11344ca06d8ed8a2b"
      "fb1e8d48cfa6bc0eb4e2464b748142407c9f431aee769960e15ba8b96890466ef2457599852385c661f752ce20f9da0c"
      "09ab6b19df74e76a95967446f8d0fd415e7bee2a12a114c20eb5292ae7a349ae577820d5520a1f3fb62a17ce6a7e68fa"
      "7c79111d8860920bc048ef43fe84486ccb87c25f0ae045f0cce1e7989a9aa220a28bdd4827e751a24a6d5c62d790a663"
      "93b93111c1a55dd7421a10184974c7c5");
  ASSERT_EQ(plain.size(), expected.size());
  // In two uneven pieces: the key stream runs on across calls.
  std::string data = plain;
  XChaCha20 cipher(Counting(0x80, 32), Hex("404142434445464748494a4b4c4d4e4f5051525354555658"));
  cipher.Crypt(data.data(), 77);
  cipher.Crypt(data.data() + 77, data.size() - 77);
  EXPECT_EQ(data, expected);
  XChaCha20(Counting(0x80, 32), Hex("404142434445464748494a4b4c4d4e4f5051525354555658")).Crypt(data.data(), data.size());
  EXPECT_EQ(data, plain);
}

// The chunk at offset o of slice s XORs o (a signed 32-bit number widened to 64 bits)
// into the first eight nonce bytes and s into the next four.
TEST(XChaCha20, ChunkNoncesMixInOffsetAndSlice) {
  const std::string base(24, '\0');
  struct Case {
    std::uint32_t offset, slice;
    std::string expected;
  };
  for (const auto& c : {Case{0x12345678, 2, Hex("785634120000000002000000") + std::string(12, '\0')},
                        Case{0x80000000, 0, Hex("00000080ffffffff") + std::string(16, '\0')}})
    EXPECT_EQ(ChunkNonce(base, c.offset, c.slice), c.expected);
  EXPECT_EQ(ChunkNonce(Counting(1, 24), 0, 0), Counting(1, 24));
}

PasswordCheck Check64(std::int32_t iterations) {
  PasswordCheck check;
  check.kind = PasswordHash::kPbkdf2Sha256;
  check.keySalt = Counting(0x10, 16);
  check.iterations = iterations;
  check.baseNonce = Counting(0x40, 24);
  return check;
}

TEST(XChaCha20, PasswordCheckTellsTheRightPassword) {
  PasswordCheck check = Check64(1000);
  const std::string right = PasswordBytes("geheim \xc3\xa4", true);
  const auto secret = DeriveSecret(check, right);
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->bytes.size(), 32u);
  // The stored check: four zero bytes encrypted under the base nonce with its slice word inverted.
  std::string nonce = check.baseNonce;
  for (int k = 8; k < 12; ++k) nonce[k] = static_cast<char>(~nonce[k]);
  char test[4] = {};
  XChaCha20(secret->bytes, nonce).Crypt(test, 4);
  check.test = static_cast<std::uint8_t>(test[0]) | static_cast<std::uint8_t>(test[1]) << 8 |
               static_cast<std::uint8_t>(test[2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(test[3])) << 24;
  EXPECT_TRUE(PasswordMatches(check, right));
  EXPECT_FALSE(PasswordMatches(check, PasswordBytes("geheim a", true)));
  EXPECT_FALSE(PasswordMatches(check, "geheim \xc3\xa4"));  // the UTF-8 bytes are not what is hashed
}

// A crafted iteration count must neither hang the unpacker nor pass as a key.
TEST(XChaCha20, KeyDerivationOutOfRangeIsRefusedAtOnce) {
  for (const std::int32_t iterations : {0, -5, kMostIterations + 1, 0x7FFFFFFF})
    EXPECT_FALSE(DeriveSecret(Check64(iterations), "pw")) << iterations;
  PasswordCheck shortSalt = Check64(1);
  shortSalt.keySalt.resize(3);
  EXPECT_FALSE(DeriveSecret(shortSalt, "pw"));
}

}  // namespace
