/*
 * Implements XChaCha20. HChaCha20 is computed directly from ChaCha quarter rounds. The resulting
 * subkey, with the last 8 nonce bytes and a zero counter, then drives OpenSSL's ChaCha20. The
 * constructor checks the nonce size and derives the subkey. Every failure after the context is
 * allocated frees it before rethrowing. Crypt XORs key stream into the buffer in place, continuing
 * where the last call ended. The object owns its context and cannot be copied.
 */
#include "innounp/inno/crypto/xchacha20.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <openssl/evp.h>
#include <stdexcept>

namespace tavrix::inno {

namespace {

// Reads four bytes as a little-endian 32-bit word.
std::uint32_t Word(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

// The shown callers pass only 16, 12, 8 and 7, which keeps both shifts below 32.
std::uint32_t Rotate(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void QuarterRound(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
  a += b, d = Rotate(d ^ a, 16);
  c += d, b = Rotate(b ^ c, 12);
  a += b, d = Rotate(d ^ a, 8);
  c += d, b = Rotate(b ^ c, 7);
}

}  // namespace

std::array<unsigned char, 32> HChaCha20(std::string_view key, std::string_view nonce) {
  if (key.size() != 32 || nonce.size() != 16) throw std::invalid_argument("HChaCha20 key or nonce size");
  // Words 0 to 3 are the fixed ChaCha constants, words 4 to 11 are the key, and words 12 to 15 are
  // the nonce.
  std::uint32_t x[16] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
  for (int i = 0; i < 8; ++i) x[4 + i] = Word(key.data() + 4 * i);
  for (int i = 0; i < 4; ++i) x[12 + i] = Word(nonce.data() + 4 * i);
  // Each pass runs a column round and then a diagonal round, so ten passes make the 20 rounds.
  for (int round = 0; round < 10; ++round) {
    QuarterRound(x[0], x[4], x[8], x[12]);
    QuarterRound(x[1], x[5], x[9], x[13]);
    QuarterRound(x[2], x[6], x[10], x[14]);
    QuarterRound(x[3], x[7], x[11], x[15]);
    QuarterRound(x[0], x[5], x[10], x[15]);
    QuarterRound(x[1], x[6], x[11], x[12]);
    QuarterRound(x[2], x[7], x[8], x[13]);
    QuarterRound(x[3], x[4], x[9], x[14]);
  }
  // The subkey: the first and last rows, without the final addition of the input.
  std::array<unsigned char, 32> subkey{};
  // Words 0 to 3 and 12 to 15 are each written low byte first.
  const int rows[8] = {0, 1, 2, 3, 12, 13, 14, 15};
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) subkey[4 * i + k] = static_cast<unsigned char>(x[rows[i]] >> (8 * k));
  return subkey;
}

XChaCha20::XChaCha20(std::string_view key, std::string_view nonce) : ctx_(EVP_CIPHER_CTX_new()) {
  if (!ctx_) throw std::bad_alloc();
  // The key size is checked inside HChaCha20, whose exception is caught below so the context is
  // freed.
  if (nonce.size() != 24) {
    EVP_CIPHER_CTX_free(ctx_);
    throw std::invalid_argument("XChaCha20 nonce size");
  }
  std::array<unsigned char, 32> subkey;
  try {
    subkey = HChaCha20(key, nonce.substr(0, 16));
  } catch (...) {
    EVP_CIPHER_CTX_free(ctx_);
    throw;
  }
  // OpenSSL's ChaCha20 takes a 16-byte block of counter and nonce words; counting on
  // from the first word into the second gives the 64-bit counter the 8-byte nonce needs.
  unsigned char iv[16] = {};
  std::memcpy(iv + 8, nonce.data() + 16, 8);
  EVP_EncryptInit_ex(ctx_, EVP_chacha20(), nullptr, subkey.data(), iv);
}

XChaCha20::~XChaCha20() { EVP_CIPHER_CTX_free(ctx_); }

void XChaCha20::Crypt(char* data, std::size_t size) {
  auto* bytes = reinterpret_cast<unsigned char*>(data);
  while (size > 0) {
    // EVP_EncryptUpdate takes an int length, so large buffers are fed in pieces of at most INT_MAX
    // / 2 bytes, encrypted in place.
    const int n = size > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(size);
    int written = 0;
    EVP_EncryptUpdate(ctx_, bytes, &written, bytes, n);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace tavrix::inno
