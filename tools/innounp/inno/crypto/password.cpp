/*
 * Turns a typed password into the bytes the installer hashed, tests them against the header's
 * stored check, and yields what decrypts chunks. PasswordBytes comes first. DeriveSecret, which
 * runs PBKDF2 for the newer kind, should be called once; its result is then tested by
 * SecretMatches and reused for every chunk. PasswordMatches does both steps in one call. For the
 * older kinds, ChunkKey feeds Arc4 per chunk. For the newer kind, ChunkNonce gives each chunk its
 * XChaCha20 nonce.
 */
#include "innounp/inno/crypto/password.h"

#include <openssl/evp.h>
#include <utility>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/stream/text_codec.h"
#include "innounp/inno/crypto/xchacha20.h"

namespace tavrix::inno {

namespace {

// Hashes a, b and c in sequence as one message. kMd5 selects MD5 and every other kind selects
// SHA-1.
std::string Digest(PasswordHash kind, std::string_view a, std::string_view b, std::string_view c) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, kind == PasswordHash::kMd5 ? EVP_md5() : EVP_sha1(), nullptr);
  for (const auto part : {a, b, c}) EVP_DigestUpdate(ctx, part.data(), part.size());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_DigestFinal_ex(ctx, digest, &size);
  EVP_MD_CTX_free(ctx);
  return std::string(reinterpret_cast<char*>(digest), size);
}

// XORs a little-endian number into `bytes` at `at`, `size` bytes wide.
void XorInto(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) bytes[at + k] = static_cast<char>(bytes[at + k] ^ (value >> (8 * k)));
}

}  // namespace

std::string PasswordBytes(std::string_view utf8, bool unicode, std::uint32_t codepage) {
  if (!unicode) return Utf8ToAnsi(utf8, codepage);
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte sets how many continuation bytes follow. For example, 0xC3 takes one. A stray
    // byte from 0x80 to 0xBF counts as a character of its own.
    std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (i + extra >= utf8.size()) extra = 0;  // a cut-off sequence: its lead byte alone
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For example, C3 A9 gives
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9, written as E9 00.
    std::uint32_t c = extra ? b & (0x3Fu >> extra) : b;
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    auto unit = [&](std::uint32_t u) {
      out.push_back(static_cast<char>(u & 0xFF));
      out.push_back(static_cast<char>(u >> 8));
    };
    // Code points above the BMP become a surrogate pair. For example, U+1F600 leaves 0xF600, which
    // gives 0xD83D then 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(0xD800 | (c >> 10));
      unit(0xDC00 | (c & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

std::optional<ChunkSecret> DeriveSecret(const PasswordCheck& check, const std::string& passwordBytes) {
  ChunkSecret secret;
  secret.kind = check.kind;
  // The older kinds keep the plain password bytes, since each chunk salts its own key through
  // ChunkKey.
  if (check.kind != PasswordHash::kPbkdf2Sha256) {
    secret.bytes = passwordBytes;
    return secret;
  }
  // The range is checked before PBKDF2 runs. This also rejects a negative count, since iterations
  // is signed.
  if (check.iterations < 1 || check.iterations > kMostIterations || check.keySalt.size() != 16 ||
      check.baseNonce.size() != 24)
    return std::nullopt;
  unsigned char key[32];
  if (PKCS5_PBKDF2_HMAC(passwordBytes.data(), static_cast<int>(passwordBytes.size()),
                        reinterpret_cast<const unsigned char*>(check.keySalt.data()),
                        static_cast<int>(check.keySalt.size()), check.iterations, EVP_sha256(), sizeof key,
                        key) != 1)
    return std::nullopt;
  secret.bytes.assign(reinterpret_cast<char*>(key), sizeof key);
  secret.baseNonce = check.baseNonce;
  return secret;
}

bool SecretMatches(const PasswordCheck& check, const ChunkSecret& secret) {
  // The older kinds compare the digest of the literal, the 8-byte salt and the password bytes with
  // the stored hash.
  if (check.kind != PasswordHash::kPbkdf2Sha256)
    return Digest(check.kind, "PasswordCheckHash", check.salt, secret.bytes) == check.hash;
  // The check encrypts four zero bytes under the base nonce with its slice word
  // inverted, a nonce no chunk can have.
  std::string nonce = secret.baseNonce;
  XorInto(nonce, 8, 0xFFFFFFFFu, 4);
  char test[4] = {};
  XChaCha20(secret.bytes, nonce).Crypt(test, sizeof test);
  // The test buffer starts at zero, so after Crypt it holds the bare key stream, which is compared
  // as one word with check.test.
  return LoadU32(test) == check.test;
}

bool PasswordMatches(const PasswordCheck& check, const std::string& passwordBytes) {
  const auto secret = DeriveSecret(check, passwordBytes);
  return secret && SecretMatches(check, *secret);
}

std::string ChunkKey(PasswordHash kind, std::string_view salt, const std::string& passwordBytes) {
  // The salt comes first, then the password. The third part is empty.
  return Digest(kind, salt, passwordBytes, {});
}

std::string ChunkNonce(std::string_view baseNonce, std::uint32_t chunkOffset, std::uint32_t firstSlice) {
  // The 32-bit overload takes the narrow path, so offsets of 2^31 and above are sign-extended.
  return ChunkNonce(baseNonce, chunkOffset, firstSlice, false);
}

std::string ChunkNonce(std::string_view baseNonce, std::uint64_t chunkOffset, std::uint32_t firstSlice,
                       bool wideOffset) {
  std::string nonce(baseNonce);
  // Up to 6.5.1 the offset is a signed 32-bit number widened to 64 bits before the XOR.
  const auto widened = wideOffset ? chunkOffset
                                  : static_cast<std::uint64_t>(static_cast<std::int64_t>(
                                        static_cast<std::int32_t>(static_cast<std::uint32_t>(chunkOffset))));
  // Nonce bytes 0 to 7 take the offset and bytes 8 to 11 take the slice. Bytes 12 to 23 stay those
  // of the base nonce.
  XorInto(nonce, 0, widened, 8);
  XorInto(nonce, 8, firstSlice, 4);
  return nonce;
}

Arc4::Arc4(std::string_view key, std::size_t discard) {
  for (unsigned k = 0; k < 256; ++k) s_[k] = static_cast<unsigned char>(k);
  unsigned j = 0;
  // This is the ARC4 key schedule. An empty key skips it and leaves the identity permutation.
  for (unsigned k = 0; k < 256 && !key.empty(); ++k) {
    j = (j + s_[k] + static_cast<unsigned char>(key[k % key.size()])) & 0xFF;
    std::swap(s_[k], s_[j]);
  }
  char sink[64];
  // Dropped key-stream bytes are generated through a 64-byte scratch buffer, so any discard length
  // needs no allocation.
  while (discard > 0) {
    const std::size_t n = discard < sizeof sink ? discard : sizeof sink;
    Crypt(sink, n);
    discard -= n;
  }
}

// i_ and j_ persist between calls, so consecutive calls continue one key stream.
void Arc4::Crypt(char* data, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    i_ = (i_ + 1) & 0xFF;
    j_ = (j_ + s_[i_]) & 0xFF;
    std::swap(s_[i_], s_[j_]);
    data[k] = static_cast<char>(data[k] ^ s_[(s_[i_] + s_[j_]) & 0xFF]);
  }
}

}  // namespace tavrix::inno
