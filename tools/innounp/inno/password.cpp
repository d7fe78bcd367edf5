/*
 * Gives what the installer's password check and chunk decryption need. PasswordBytes turns a typed
 * UTF-8 password into the installer's byte form. PasswordMatches hashes it with the stored salt
 * and compares it to the check hash, and ChunkKey hashes a chunk salt with it into the key that
 * Arc4 decrypts with.
 */
#include "innounp/inno/password.h"

#include <openssl/evp.h>
#include <utility>

namespace tavrix::inno {

namespace {

std::string Digest(PasswordHash kind, std::string_view a, std::string_view b, std::string_view c) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Every kind other than kMd5 uses SHA-1.
  EVP_DigestInit_ex(ctx, kind == PasswordHash::kMd5 ? EVP_md5() : EVP_sha1(), nullptr);
  for (const auto part : {a, b, c}) EVP_DigestUpdate(ctx, part.data(), part.size());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_DigestFinal_ex(ctx, digest, &size);
  EVP_MD_CTX_free(ctx);
  return std::string(reinterpret_cast<char*>(digest), size);
}

}  // namespace

std::string PasswordBytes(std::string_view utf8, bool unicode) {
  if (!unicode) return std::string(utf8);
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The length comes from the lead byte alone; continuation bytes are not checked.
    std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A lead byte without enough bytes after it is used alone: a trailing 0xC3 becomes U+00C3.
    if (i + extra >= utf8.size()) extra = 0;  // a cut-off sequence: its lead byte alone
    std::uint32_t c = extra ? b & (0x3Fu >> extra) : b;
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    auto unit = [&](std::uint32_t u) {
      out.push_back(static_cast<char>(u & 0xFF));
      out.push_back(static_cast<char>(u >> 8));
    };
    // Above U+FFFF the code point becomes a surrogate pair: U+1F600 gives D83D then DE00, each
    // unit written low byte first.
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

bool PasswordMatches(const PasswordCheck& check, const std::string& passwordBytes) {
  // The kNewer derivation is not handled, so it never matches.
  if (check.kind == PasswordHash::kNewer) return false;
  return Digest(check.kind, "PasswordCheckHash", check.salt, passwordBytes) == check.hash;
}

std::string ChunkKey(PasswordHash kind, std::string_view salt, const std::string& passwordBytes) {
  return Digest(kind, salt, passwordBytes, {});
}

Arc4::Arc4(std::string_view key, std::size_t discard) {
  for (unsigned k = 0; k < 256; ++k) s_[k] = static_cast<unsigned char>(k);
  unsigned j = 0;
  for (unsigned k = 0; k < 256 && !key.empty(); ++k) {
    // The key repeats over the 256 steps. An empty key skips this loop and leaves the identity
    // permutation.
    j = (j + s_[k] + static_cast<unsigned char>(key[k % key.size()])) & 0xFF;
    std::swap(s_[k], s_[j]);
  }
  char sink[64];
  // Drops the first key-stream bytes in 64-byte steps through a scratch buffer.
  while (discard > 0) {
    const std::size_t n = discard < sizeof sink ? discard : sizeof sink;
    Crypt(sink, n);
    discard -= n;
  }
}

void Arc4::Crypt(char* data, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    i_ = (i_ + 1) & 0xFF;
    j_ = (j_ + s_[i_]) & 0xFF;
    std::swap(s_[i_], s_[j_]);
    data[k] = static_cast<char>(data[k] ^ s_[(s_[i_] + s_[j_]) & 0xFF]);
  }
}

}  // namespace tavrix::inno
